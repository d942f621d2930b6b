# Playthroughs of how the game sounds and answers: steps, shots, impacts, the controller.
set(fs ${CMAKE_CURRENT_SOURCE_DIR})
ironshift_scenario(feel_robot_steps --expect 0 --script ${fs}/feel_robot_steps.txt --report-has "\"LevelFailed_5\""
                   --stdout-has " 0 failed" -- --scene 4 --level 5)
ironshift_scenario(feel_robot_slow_steps --expect 0 --script ${fs}/feel_robot_slow_steps.txt --stdout-has " 0 failed"
                   -- --scene 4 --level 5)
ironshift_scenario(feel_guns --expect 0 --script ${fs}/feel_guns.txt --stdout-has " 0 failed" -- --scene 4 --level 9)
ironshift_scenario(feel_tow_hum --expect 0 --script ${fs}/feel_tow_hum.txt --report-has "\"LevelCompleted_11\""
                   --stdout-has " 0 failed" -- --scene 4 --level 11)
