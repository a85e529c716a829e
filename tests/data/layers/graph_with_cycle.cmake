# A stack with one loop: lift stands on ring, ring on gear, gear on lift; base stands alone and
# every other library on it.
set(KIV_GRAPH_LIBRARIES top lift ring gear base)
set(KIV_GRAPH_DEPS_top lift base)
set(KIV_GRAPH_DEPS_lift ring base)
set(KIV_GRAPH_DEPS_ring gear)
set(KIV_GRAPH_DEPS_gear lift base)
set(KIV_GRAPH_DEPS_base)
