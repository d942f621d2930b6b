# Playthroughs of the opponents' levels (6 soldiers, 7 turrets, 8 creatures, 9 a mix), input only.
ironshift_scenario(opponents_turret_truck_lost --expect 0 --script ${here}/opponents_turret_truck_lost.txt
                   --report-has "\"LevelFailed_7\"" --stdout-has "0 failed" -- --scene 4 --level 7)
ironshift_scenario(opponents_creatures_won --expect 0 --script ${here}/opponents_creatures_won.txt
                   --report-has "\"LevelCompleted_8\"" --stdout-has "0 failed" -- --scene 4 --level 8)
ironshift_scenario(opponents_soldier_punched --expect 0 --script ${here}/opponents_soldier_punched.txt
                   --stdout-has "0 failed" -- --scene 4 --level 6)
ironshift_scenario(opponents_truck_gun --expect 0 --script ${here}/opponents_truck_gun.txt
                   --stdout-has "0 failed" -- --scene 4 --level 6)
ironshift_scenario(opponents_robot_shoots --expect 0 --script ${here}/opponents_robot_shoots.txt
                   --report-has "\"LevelCompleted_9\"" --stdout-has "0 failed" -- --scene 4 --level 9)
ironshift_scenario(opponents_turrets_won --expect 0 --script ${here}/opponents_turrets_won.txt
                   --report-has "\"LevelCompleted_7\"" --stdout-has "0 failed" -- --scene 4 --level 7)
ironshift_scenario(opponents_soldiers_won --expect 0 --script ${here}/opponents_soldiers_won.txt
                   --report-has "\"LevelCompleted_6\"" --stdout-has "0 failed" -- --scene 4 --level 6)
