# End-to-end check of saving and loading, run by ctest:
#   1. play 100 days on the default map and save S1;
#   2. a fresh process loads S1 and saves it again: the bytes must be identical;
#   3. the first game goes on for 200 more days in its own process, and a fresh process
#      loads S1 and plays the same 200 days: identical event traces and final saves.
# The books and stocks are checked every day in every run. The final save's hash is
# written to final.hash, so that the native and the Windows tree can be compared.
# Arguments: SIM (the driver), EMU (launcher, "|"-separated, may be empty), DATA, WORK, WIN,
# OTHER_HASH (the native tree's final.hash, for the Windows tree).
string(REPLACE "|" ";" launcher "${EMU}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(map "${DATA}/maps/map01.zvm")
set(work "${WORK}")
if(WIN)
  set(work "Z:${WORK}")
endif()

function(sim out)
  execute_process(COMMAND ${launcher} ${SIM} --data ${DATA} --check --quiet ${ARGN}
                  OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zvsim ${ARGN} failed (${rc}):\n${text}\n${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(sim_trace out)
  execute_process(COMMAND ${launcher} ${SIM} --data ${DATA} --check ${ARGN}
                  OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zvsim ${ARGN} failed (${rc}):\n${text}\n${err}")
  endif()
  # Only the day lines: the save lines name different files.
  string(REGEX MATCHALL "day [0-9]+:[^\n]*" days "${text}")
  set(${out} "${days}" PARENT_SCOPE)
endfunction()

# 1 and 3a: one process plays 300 days, saving S1 at day 100 and the final game.
sim_trace(trace_a --map ${map} --days 300 --save-at 100 ${work}/s1.zvs --save ${work}/final_a.zvs)
# 2: a fresh process loads S1 and saves it again.
sim(ignored --load ${work}/s1.zvs --days 0 --save ${work}/s1_again.zvs)
file(READ "${WORK}/s1.zvs" s1 HEX)
file(READ "${WORK}/s1_again.zvs" s1_again HEX)
if(NOT s1 STREQUAL s1_again)
  message(FATAL_ERROR "S1 saved again after loading differs from S1")
endif()
# 3b: a fresh process loads S1 and plays the same 200 days.
sim_trace(trace_b --load ${work}/s1.zvs --days 200 --save ${work}/final_b.zvs)

list(LENGTH trace_a days_a)
if(NOT days_a EQUAL 300)
  message(FATAL_ERROR "the first game printed ${days_a} days, not 300")
endif()
list(SUBLIST trace_a 100 200 tail_a)
if(NOT tail_a STREQUAL trace_b)
  message(FATAL_ERROR "the event traces of the original and the reloaded game differ")
endif()
file(SHA256 "${WORK}/final_a.zvs" hash_a)
file(SHA256 "${WORK}/final_b.zvs" hash_b)
if(NOT hash_a STREQUAL hash_b)
  message(FATAL_ERROR "the final saves of the original and the reloaded game differ")
endif()
file(WRITE "${WORK}/final.hash" "${hash_a}\n")
message(STATUS "final save ${hash_a}")

# The same game in the native tree must end with the same bytes: the Windows tree compares
# its hash with the one the native tree's check left (OTHER_HASH), when there is one.
if(OTHER_HASH AND EXISTS "${OTHER_HASH}")
  file(STRINGS "${OTHER_HASH}" other LIMIT_COUNT 1)
  if(NOT other STREQUAL hash_a)
    message(FATAL_ERROR "the final save differs from the native tree's (${other} in ${OTHER_HASH}); "
                        "run the native tree's tools_zvsim_e2e again if that one is stale")
  endif()
  message(STATUS "the native tree's final save is the same")
elseif(OTHER_HASH AND "$ENV{ZV_REQUIRE_NATIVE_HASH}")
  message(FATAL_ERROR "no native hash at ${OTHER_HASH}: the cross-check cannot be made")
elseif(OTHER_HASH)
  message(STATUS "no native hash at ${OTHER_HASH}: the cross-check was not made")
endif()
