// The SDK body coding beside plain gzip of the same JSON: a typical sign-in request (coded by the
// SDK, read by the server) and a 4 KiB reply (coded by the server, read by the SDK). The ratio of
// each pair is what the coding costs above gzip. "bytes" is the size on the wire.
// BM_Reply4K_DecodeBesideGunzip times the SDK's reply decoding and plain gunzip of the same JSON
// in turn within one run and prints both with their ratio (target: at most 2).

#include "sdk/core/DecodeGzipBase64.h"
#include "sdk/core/GzipCodec.h"
#include "servers/SdkWireCodec.h"

#include "platform/foundation/Json.h"

#include <benchmark/benchmark.h>

#include <chrono>

using platform::Bytes;
using platform::Dictionary;
using platform::Value;

namespace {

// The four sign-in benchmarks share these fields, so a change here moves the coded and the plain
// side together.
Dictionary signInRequest() {
    return {{"z", "player2024"},
            {"b", "pass-word-01"},
            {"c", "3"},
            {"d", "778"},
            {"e", "6D92078A-8246-4BA4-AE5B-76104861E7DC"},
            {"f", "10086"},
            {"x", "1205"}};
}

// A reply whose compact JSON is 4 KiB: a status, a message and a list of records.
Value reply4k() {
    platform::Array records;
    Dictionary reply;
    reply["z"] = "1";
    reply["msg"] = "查询成功";
    // Grows until the complete reply first reaches 4096 bytes, so its text exceeds 4 KiB by at
    // most one record. For i = 4 the record holds order PV2024100004, money 10, time 1718000148
    // and state 1.
    for (int i = 0;; ++i) {
        Dictionary record;
        std::string order = "PV2024";
        order += std::to_string(100000 + i);
        record["order"] = order;
        record["money"] = std::to_string(6 + i % 90);
        record["time"] = std::to_string(1718000000 + i * 37);
        record["state"] = i % 3 ? "1" : "0";
        records.emplace_back(std::move(record));
        // The size test needs a complete reply, so the whole list so far is assigned on each pass;
        // it is not moved, because the next pass appends to it.
        reply["data"] = records;
        if (platform::json::write(Value(reply))->size() >= 4096)
            break;
    }
    return Value(reply);
}

// Writes the JSON on each call as well as compressing it, so the benchmarks timing this include
// both.
Bytes gzipJson(const Value& v) {
    std::string json = *platform::json::write(v);
    return *GzipCodec::compress(Bytes(json.begin(), json.end()));
}

// Inflates and then parses. The view points into json's buffer, which has to stay alive until the
// parse returns.
std::optional<Value> gunzipJson(const Bytes& body) {
    auto json = GzipCodec::inflate(body);
    return platform::json::read(std::string_view(reinterpret_cast<const char*>(json->data()), json->size()));
}

void BM_SignInRequest_Code(benchmark::State& state) {
    Dictionary request = signInRequest();
    std::size_t size = 0;
    while (state.KeepRunning()) {
        auto body = DecodeGzipBase64::codingJSON(request);
        size = body->size();
        benchmark::DoNotOptimize(body);
    }
    // A plain counter is printed as it stands, not divided by time or iterations; this is the last
    // pass's size.
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SignInRequest_Code);

void BM_SignInRequest_GzipJson(benchmark::State& state) {
    Value request(signInRequest());
    std::size_t size = 0;
    while (state.KeepRunning()) {
        auto body = gzipJson(request);
        size = body.size();
        benchmark::DoNotOptimize(body);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SignInRequest_GzipJson);

void BM_SignInRequest_Decode(benchmark::State& state) {
    // Coded once outside the loop, so only the server's reading of the SDK's body is timed.
    Bytes body = *DecodeGzipBase64::codingJSON(signInRequest());
    while (state.KeepRunning())
        benchmark::DoNotOptimize(servers::SdkWireCodec::decodeRequest(body));
}
BENCHMARK(BM_SignInRequest_Decode);

void BM_SignInRequest_GunzipJson(benchmark::State& state) {
    Bytes body = gzipJson(Value(signInRequest()));
    while (state.KeepRunning())
        benchmark::DoNotOptimize(gunzipJson(body));
}
BENCHMARK(BM_SignInRequest_GunzipJson);

void BM_Reply4K_Code(benchmark::State& state) {
    Value reply = reply4k();
    std::size_t size = 0;
    while (state.KeepRunning()) {
        auto body = servers::SdkWireCodec::encodeReply(reply);
        size = body.size();
        benchmark::DoNotOptimize(body);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Reply4K_Code);

void BM_Reply4K_GzipJson(benchmark::State& state) {
    Value reply = reply4k();
    std::size_t size = 0;
    while (state.KeepRunning()) {
        auto body = gzipJson(reply);
        size = body.size();
        benchmark::DoNotOptimize(body);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Reply4K_GzipJson);

void BM_Reply4K_Decode(benchmark::State& state) {
    // The opposite direction from the request: the server's codec makes the body and the SDK's
    // reader is timed.
    Bytes body = servers::SdkWireCodec::encodeReply(reply4k());
    while (state.KeepRunning())
        benchmark::DoNotOptimize(DecodeGzipBase64::decodingJSON(body));
}
BENCHMARK(BM_Reply4K_Decode);

void BM_Reply4K_GunzipJson(benchmark::State& state) {
    Bytes body = gzipJson(reply4k());
    while (state.KeepRunning())
        benchmark::DoNotOptimize(gunzipJson(body));
}
BENCHMARK(BM_Reply4K_GunzipJson);

void BM_Reply4K_DecodeBesideGunzip(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Value reply = reply4k();
    const Bytes coded = servers::SdkWireCodec::encodeReply(reply);
    const Bytes gzipped = gzipJson(reply);
    // The braces matter: a duration declared without them starts indeterminate, and the loop adds
    // to it.
    Clock::duration decoding{}, gunzipping{};
    while (state.KeepRunning()) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(DecodeGzipBase64::decodingJSON(coded));
        // One clock reading ends the first span and opens the second. Each temporary result is
        // destroyed at the end of its statement, so releasing it counts towards its own span.
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(gunzipJson(gzipped));
        const auto end = Clock::now();
        decoding += middle - start;
        gunzipping += end - middle;
    }
    // Call it only after the loop, when iterations() gives the passes done: 5 ms over 100 passes
    // is 50 microseconds.
    const auto perRun = [&](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["decode_us"] = perRun(decoding);
    state.counters["gunzip_us"] = perRun(gunzipping);
    // The pass count cancels out, leaving the ratio of the two totals: 30 beside 20 microseconds
    // gives 1.5.
    state.counters["ratio"] = perRun(decoding) / perRun(gunzipping);
}
BENCHMARK(BM_Reply4K_DecodeBesideGunzip);

} // namespace
