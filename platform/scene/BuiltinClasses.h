#pragma once
// The platform's own classes, as scene files name them: View, Label, Button, TextField, TextView,
// ImageView, ScrollView, TableView, TableViewCell, ActivityIndicator, BlurView, PageView, WebView,
// CountDownButton, PlatformViewController (the platform's view controller; "ViewController" is left
// for the game screen), NavigationController; with the outlets "delegate" (text field,
// text view, table, page view), "dataSource" (table), "navigationDelegate" and "uiDelegate" (web
// view), and the awake steps of cells and controllers.

namespace platform {

class ClassRegistry;

void registerBuiltinClasses(ClassRegistry& registry);

} // namespace platform
