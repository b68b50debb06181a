#pragma once

namespace quillon::testing {

// How long a test waits for something the window system does (a window shown, exposed,
// activated). Generous, since the wait ends as soon as it happens: on a machine whose every
// core is busy a window can take seconds to appear, and Qt's own 5 s would fail the test.
constexpr int kWindowWaitMs = 60000;

} // namespace quillon::testing
