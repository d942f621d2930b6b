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
  # A bot waits on the game, not on where an opponent is at one frame: it wins as well with
  # another random seed and at a slower and a faster frame rate.
  foreach(variant "seed;7" "fps;30" "fps;120")
    list(GET variant 0 flag)
    list(GET variant 1 value)
    add_test(NAME scenario.level_${nn}_${flag}${value}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run_scenario.sh --exe $<TARGET_FILE:ironshift> --expect 0
                     --report-has "\"LevelCompleted_${n}\"" --stdout-has " 0 failed"
                     -- --scene 4 --level ${nn} --script ${lv}/${nn}.txt --${flag} ${value})
    set_tests_properties(scenario.level_${nn}_${flag}${value} PROPERTIES LABELS "scenario;levels")
  endforeach()
  # Played twice, the bot ends in the same state hash (and CI compares the builds).
  add_test(NAME determinism.level_${nn}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/same_state_hash.sh --exe $<TARGET_FILE:ironshift>
                   --script ${lv}/${nn}.txt -- --scene 4 --level ${nn})
  set_tests_properties(determinism.level_${nn} PROPERTIES LABELS determinism)
endforeach()

# The campaign in one launch from the splash, the bots' input level after level with robots
# bought on the way, then a second launch on the same device reading the profile back.
add_test(NAME scenario.campaign_two_runs
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/frontend_runs.sh --exe $<TARGET_FILE:ironshift>
                 --run ${CMAKE_CURRENT_SOURCE_DIR}/campaign_first.txt
                 --has "\"LevelCompleted_1\",\"LevelStarted_2\",\"LevelCompleted_2\",\"LevelStarted_3\""
                 --has "\"LevelCompleted_14\",\"LevelStarted_15\",\"LevelCompleted_15\""
                 --has "\"Coins\":3120,\"Level\":15"
                 --run ${CMAKE_CURRENT_SOURCE_DIR}/campaign_second.txt)
set_tests_properties(scenario.campaign_two_runs PROPERTIES LABELS scenario)
# The same campaign with another random seed and at a slower and a faster frame rate: it plays
# the bots' own files, so it holds wherever they do.
foreach(variant "seed;7" "fps;30" "fps;120")
  list(GET variant 0 flag)
  list(GET variant 1 value)
  add_test(NAME scenario.campaign_${flag}${value}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run_scenario.sh --exe $<TARGET_FILE:ironshift> --expect 0
                   --script ${CMAKE_CURRENT_SOURCE_DIR}/campaign_first.txt
                   --report-has "\"LevelCompleted_15\"" --stdout-has " 0 failed" -- --${flag} ${value})
  set_tests_properties(scenario.campaign_${flag}${value} PROPERTIES LABELS scenario)
endforeach()

# Every level has its bot, and no bot writes to the game or calls into it.
add_test(NAME scenario.level_bots_input_only COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/bots_input_only.sh
                                                     ${CMAKE_CURRENT_SOURCE_DIR}/levels 15)
set_tests_properties(scenario.level_bots_input_only PROPERTIES LABELS scenario)
