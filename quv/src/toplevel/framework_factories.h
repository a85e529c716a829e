// The factory registrations of framework start-up.
#pragma once

namespace quv {

// Registers the widget set's records in the framework's order ("page", "group", "plane", ...,
// "mochi_cursor"; types the widget set does not have yet are left out), then "planeobj" and
// "textobj".
void RegisterFrameworkFactories();

}  // namespace quv
