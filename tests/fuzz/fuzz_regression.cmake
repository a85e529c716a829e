# A fuzz target's regression run: every seed of a fresh copy of its corpus, then RUNS new inputs
# from seed 1, so that each run tries the same inputs. A fault, or an input that takes longer
# than half a minute, fails it; the input is left in WORK/findings.
# Arguments: PROGRAM, SEEDS (the seed folder), WORK (a folder of the run's own), RUNS, OPTIONS
# (the target's own flags).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/findings)
file(COPY ${SEEDS}/ DESTINATION ${WORK}/corpus)
# libFuzzer counts the seeds among its runs.
file(GLOB_RECURSE seeds LIST_DIRECTORIES false ${WORK}/corpus/*)
list(LENGTH seeds seed_count)
if(seed_count EQUAL 0)
    message(FATAL_ERROR "no seeds in ${SEEDS}")
endif()
math(EXPR runs "${seed_count} + ${RUNS}")
execute_process(COMMAND ${PROGRAM} -runs=${runs} -seed=1 -timeout=30
                        -artifact_prefix=${WORK}/findings/ ${OPTIONS} ${WORK}/corpus
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} found a fault (${fuzzed}): the input is in ${WORK}/findings")
endif()
