# A bot for every level of the campaign: levels/NN.txt wins level NN from its instruction panel
# by input alone, on a fresh data directory, and prints the game time when the completion panel
# is up. The last level shows its own panel.
set(lv ${CMAKE_CURRENT_SOURCE_DIR}/levels)
foreach(n RANGE 1 15)
  if(n LESS 10)
    set(nn 0${n})
  else()
    set(nn ${n})
  endif()
  if(n EQUAL 15)
    set(panel FinalComplete)
  else()
    set(panel LevelComplete)
  endif()
  add_test(NAME scenario.level_${nn}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run_scenario.sh --exe $<TARGET_FILE:ironshift> --expect 0
                   --report-has "\"LevelCompleted_${n}\"" --stdout-has " 0 failed" --stdout-has "time = "
                   -- --scene 4 --level ${nn} --script ${lv}/${nn}.txt)
  set_tests_properties(scenario.level_${nn} PROPERTIES LABELS "scenario;levels")
endforeach()
