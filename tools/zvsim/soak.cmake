# Random-bot soak: several games of thousands of days each, the books and stocks checked
# every day and the game saved and reloaded every week. Arguments: SIM, DATA.
foreach(run "map01.zvm;11" "map02.zvm;12" "map01.zvm;13" "map02.zvm;14")
  list(GET run 0 map)
  list(GET run 1 seed)
  execute_process(COMMAND ${SIM} --data ${DATA} --map ${DATA}/maps/${map} --days 2500 --bot random --seed ${seed}
                          --check --roundtrip 7 --quiet
                  OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "soak ${map} seed ${seed} failed (${rc}):\n${text}\n${err}")
  endif()
  message(STATUS "${map} seed ${seed}: ${text}")
endforeach()
