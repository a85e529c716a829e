# The inputs a fuzz run tries: RUNS times SCALE, stopped after SECONDS at the most. Runs start
# from seed 1 and try inputs in a fixed order, so a run stopped by the clock tries a prefix of the
# same inputs a whole run tries. Sets FUZZ_BUDGET, the fuzzer's arguments for it.
if(NOT SCALE)
    set(SCALE 1)
endif()
math(EXPR fuzz_runs "${RUNS} * ${SCALE}")
set(FUZZ_BUDGET -runs=${fuzz_runs})
if(SECONDS)
    list(APPEND FUZZ_BUDGET -max_total_time=${SECONDS})
endif()
