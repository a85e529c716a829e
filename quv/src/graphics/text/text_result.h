// Result codes of the text system.
#pragma once

namespace quv::graph {

enum : int {
    TextResult_Ok = 0,
    // The object is not ready for the call (no style, no picture memory, nothing drawn).
    TextResult_Error = static_cast<int>(0x80AF2300),
    // Memory for a record could not be had.
    TextResult_NoMemory = static_cast<int>(0x80AF2301),
    // An index or range outside the text, or an attribute of another value type.
    TextResult_InvalidArg = static_cast<int>(0x80AF2302),
    // The layout is busy (queued, being updated) or its results are not valid yet.
    TextResult_NotReady = static_cast<int>(0x80AF2303),
    // The owner withdrew the layout: all work on it stops.
    TextResult_Aborted = static_cast<int>(0x80AF2304),
    // Internal to the layout pass: nothing more fits below an ellipsis; counts as success.
    TextResult_EllipsisStop = static_cast<int>(0x80AF2380),
    // The call changed nothing: a result, not a failure.
    TextResult_NoChange = static_cast<int>(0x80AF2305),
    // The rasteriser does not offer the operation.
    TextResult_NotSupported = static_cast<int>(0x80AF23FE),
};

}  // namespace quv::graph
