# Playthroughs of the opponents' levels (6 soldiers, 7 turrets, 8 creatures, 9 a mix), input only.
ironshift_scenario(opponents_turret_truck_lost --expect 0 --script ${here}/opponents_turret_truck_lost.txt
                   --report-has "\"LevelFailed_7\"" --stdout-has "0 failed" -- --scene 4 --level 7)
