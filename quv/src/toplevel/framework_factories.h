// The factory registrations of framework start-up.
#pragma once

namespace quv {

constexpr int kWidgetFactoryCount = 31;
// The widget types in registration order.
extern const char* const kWidgetFactoryNames[kWidgetFactoryCount];
// Registers the 31 widget records, then "planeobj" and "textobj".
void RegisterFrameworkFactories();

}  // namespace quv
