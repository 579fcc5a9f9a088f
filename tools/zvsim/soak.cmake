# Random-bot soak: several long games, the books and stocks checked every day and the game
# saved and reloaded every week. Arguments: SIM, DATA, DAYS (the length of each game).
set(total_days 0)
foreach(run "map01.zvm;11" "map02.zvm;12" "map01.zvm;13" "map02.zvm;14")
  list(GET run 0 map)
  list(GET run 1 seed)
  execute_process(COMMAND ${SIM} --data ${DATA} --map ${DATA}/maps/${map} --days ${DAYS} --bot random --seed ${seed}
                          --check --roundtrip 7 --quiet
                  OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "soak ${map} seed ${seed} failed (${rc}):\n${text}\n${err}")
  endif()
  message(STATUS "${map} seed ${seed}: ${text}")
  if(NOT text MATCHES "end day ([0-9]+)")
    message(FATAL_ERROR "soak ${map} seed ${seed}: no end day in the output")
  endif()
  math(EXPR total_days "${total_days} + ${CMAKE_MATCH_1}")
endforeach()
# A game that is lost early ends its run early: the soak is worth its name only when most
# of the days were really played.
math(EXPR least "${DAYS} * 2")
if(total_days LESS least)
  message(FATAL_ERROR "the soak played only ${total_days} days in all")
endif()
message(STATUS "${total_days} days played")
