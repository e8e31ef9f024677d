/*
 * Checks a layer's geometry and the bookkeeping of the layer tree and its animations, without
 * drawing or running time. The first test derives the frame from anchor, position and transform.
 * The second moves a layer between parents, then counts how often onStop is called when animation
 * records are removed or replaced.
 */
#include "platform/gfx/Layer.h"
#include "platform/gfx/ReplicatorLayer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

TEST(Layer, FrameFollowsAnchorPositionAndTransform) {
    auto layer = std::make_shared<Layer>();
    // The drop-down's order of steps: anchor (0.5, 0) first, then the frame, then scale 0 -> 1.
    layer->setAnchorPoint({0.5, 0});
    // Setting the frame places the anchor: x is 18 + 0.5 * 264 = 150 and y is 116 + 0 * 126 = 116.
    // With another anchor the same frame would give another position.
    layer->setFrame({18, 116, 264, 126});
    EXPECT_EQ(layer->position(), (Point{150, 116}));
    EXPECT_EQ(layer->frame(), (Rect{18, 116, 264, 126}));
    layer->setTransform(Transform3D::scale(1, 0, 1));
    EXPECT_EQ(layer->frame(), (Rect{18, 116, 264, 0})); // collapses towards its top edge
    // The new transform replaces the flat one instead of adding to it; otherwise the height would
    // stay 0. Half of 264 x 126 is 132 x 63, and x is 150 - 66 = 84.
    layer->setTransform(Transform3D::fromAffine(AffineTransform::scale(0.5, 0.5)));
    EXPECT_EQ(layer->frame(), (Rect{84, 116, 132, 63}));
}

TEST(Layer, TreeMovesLayersAndRecordsStopExactlyOnce) {
    auto root = std::make_shared<Layer>();
    auto other = std::make_shared<Layer>();
    auto ring = std::make_shared<ReplicatorLayer>();
    ring->setInstanceCount(9);
    ring->setInstanceTransform(Transform3D::rotation(2 * M_PI / 9, 0, 0, 1));
    ring->setInstanceDelay(0.7 / 9);
    root->addSublayer(ring);
    // A layer has one parent at a time, so adding it here also takes it out of root without an
    // explicit removal.
    other->addSublayer(ring);
    EXPECT_TRUE(root->sublayers().empty());
    EXPECT_EQ(ring->superlayer(), other);
    EXPECT_EQ(ring->className(), "ReplicatorLayer");

    int stops = 0;
    bool lastFinished = true;
    auto pulse = std::make_shared<LayerAnimation>();
    pulse->keyPath = "transform.scale";
    pulse->from = 1.0;
    pulse->to = 0.0;
    pulse->duration = 0.7;
    pulse->repeatCount = LayerAnimation::kRepeatForever;
    pulse->timing = TimingFunction::EaseInEaseOut;
    pulse->onStop = [&](bool finished) {
        ++stops;
        lastFinished = finished;
    };
    ring->addAnimation(pulse);
    ASSERT_EQ(ring->animations().size(), 1u);
    EXPECT_TRUE(ring->animations()[0]->isEndless());

    ring->removeAllAnimations();
    // The second call finds no record left, so the count must stay at 1.
    ring->removeAllAnimations();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(lastFinished);

    // A keyed record is replaced by the next one of the same key.
    auto first = std::make_shared<LayerAnimation>();
    first->onStop = [&](bool finished) { lastFinished = finished, ++stops; };
    ring->addAnimation(first, "k");
    // Replacing stops the old record, which raises the count from 1 to 2, and leaves only the new
    // one in the list.
    ring->addAnimation(std::make_shared<LayerAnimation>(), "k");
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(ring->animations().size(), 1u);
}
