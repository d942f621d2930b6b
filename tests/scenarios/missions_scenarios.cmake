# Mission playthroughs, each a level played to its end (or its failure) by input alone; where
# the level mixes in opponents, a fixture sets them aside first so the mission is tested on its own.
set(ms ${CMAKE_CURRENT_SOURCE_DIR})
ironshift_scenario(missions_tow_three_cars --expect 0 --script ${ms}/missions_tow_three_cars.txt
                   --report-has "\"LevelCompleted_11\"" --stdout-has " 0 failed" -- --scene 4 --level 11)
ironshift_scenario(missions_tow_ring_and_robot --expect 0 --script ${ms}/missions_tow_ring_and_robot.txt
                   --stdout-has " 0 failed" -- --scene 4 --level 11)
ironshift_scenario(missions_tow_transform_in_pad --expect 0 --script ${ms}/missions_tow_transform_in_pad.txt
                   --stdout-has " 0 failed" -- --scene 4 --level 11)
ironshift_scenario(missions_level2_tow --expect 0 --script ${ms}/missions_level2_tow.txt
                   --report-has "\"LevelCompleted_2\"" --stdout-has " 0 failed" -- --scene 4 --level 2)
ironshift_scenario(missions_bombs --expect 0 --script ${ms}/missions_bombs.txt --report-has "\"LevelCompleted_12\""
                   --stdout-has " 0 failed" -- --scene 4 --level 12)
ironshift_scenario(missions_rescue --expect 0 --script ${ms}/missions_rescue.txt --report-has "\"LevelCompleted_13\""
                   --stdout-has " 0 failed" -- --scene 4 --level 13)
ironshift_scenario(missions_digger --expect 0 --script ${ms}/missions_digger.txt --report-has "\"LevelCompleted_14\""
                   --stdout-has " 0 failed" -- --scene 4 --level 14)
ironshift_scenario(missions_goal_in_time --expect 0 --script ${ms}/missions_goal_in_time.txt
                   --report-has "\"LevelCompleted_3\"" --stdout-has " 0 failed" -- --scene 4 --level 3)
ironshift_scenario(missions_goal_late --expect 0 --script ${ms}/missions_goal_late.txt --report-has "\"LevelFailed_3\""
                   --stdout-has " 0 failed" -- --scene 4 --level 3)
