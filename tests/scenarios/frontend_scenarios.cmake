# Front-end playthroughs, each a fresh device: frontend_runs.sh gives every launch of one
# test the same new data directory and checks each launch's report for ordered texts.
function(frontend_scenario name)
  add_test(NAME scenario.${name} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/frontend_runs.sh --exe $<TARGET_FILE:ironshift>
                                         ${ARGN})
  set_tests_properties(scenario.${name} PROPERTIES LABELS scenario)
endfunction()

set(fe ${CMAKE_CURRENT_SOURCE_DIR})
# The ad calls of the splash-to-level-1 run in order: the main menu's four, the consent's
# start, each selection's banner and counted request (placement 1), the level start's two,
# then two pauses, the first of which is the run's third counted request, and the menu's
# again, back from the pause panel (its interstitial is not counted; the service, started
# once a run, is not started again).
frontend_scenario(frontend_fresh_to_level1 --run ${fe}/frontend_fresh_to_level1.txt
  --has [=["analyticsEvents": ["MainMenu", "LevelSelection", "RobotSelection", "LevelStarted_1", "MainMenu"]]=]
  --has [=["sounds": {"paused": false]=]
  --has [=["adRequests": [{"call": "DisplayBanner", "placement": 0},
    {"call": "DisplayInterstitial", "placement": 0, "shown": 0}, {"call": "DismissLargeBanner"},
    {"call": "DisplayBanner", "placement": 0}, {"call": "StartService", "consent": true},
    {"call": "PreloadRewardedVideo", "placement": 4},
    {"call": "DisplayBanner", "placement": 0}, {"call": "RequestInterstitial", "placement": 1, "shown": 1},
    {"call": "DisplayBanner", "placement": 0}, {"call": "RequestInterstitial", "placement": 1, "shown": 1},
    {"call": "DismissLargeBanner"}, {"call": "DisplayBanner", "placement": 0},
    {"call": "RequestInterstitial", "placement": 2, "shown": 0},
    {"call": "RequestInterstitial", "placement": 2, "shown": 2},
    {"call": "DisplayBanner", "placement": 0}, {"call": "DisplayInterstitial", "placement": 0, "shown": 0},
    {"call": "DismissLargeBanner"}, {"call": "DisplayBanner", "placement": 0}]]=])
frontend_scenario(frontend_buy_robot --run ${fe}/frontend_buy_robot.txt)
frontend_scenario(frontend_back --run ${fe}/frontend_back.txt)
frontend_scenario(frontend_back_android --arg --platform --arg android --run ${fe}/frontend_back_android.txt)
frontend_scenario(frontend_settings --run ${fe}/frontend_settings.txt)
# The player's volume levels survive scene loads and the next launch.
frontend_scenario(frontend_volume --run ${fe}/frontend_volume_first.txt --run ${fe}/frontend_volume_second.txt)
frontend_scenario(frontend_menu_exit --run ${fe}/frontend_menu_exit.txt
  --has [=["openedLinks": ["https://ironshift.example/games",
    "https://ironshift.example/store/details?id=com.ironshift.game", "https://ironshift.example/privacy",
    "https://ironshift.example/promo/tank-wars", "https://ironshift.example/promo/digger-rush"]]=]
  --has [=["quit": true]=] --has [=["completed": false]=])
frontend_scenario(frontend_icon_ads
  --run ${fe}/frontend_icon_ads_first.txt --has [=["openedLinks": ["https://ironshift.example/promo/sky-crane"]]=]
  --run ${fe}/frontend_icon_ads_second.txt --has [=["openedLinks": ["https://ironshift.example/promo/digger-rush"]]=])
frontend_scenario(frontend_consent
  --run ${fe}/frontend_consent_refuse.txt
  --has [=["adRequests": [{"call": "DisplayBanner", "placement": 0},
    {"call": "DisplayInterstitial", "placement": 0, "shown": 0}, {"call": "DismissLargeBanner"},
    {"call": "DisplayBanner", "placement": 0}, {"call": "StartService", "consent": false},
    {"call": "PreloadRewardedVideo", "placement": 4}, {"call": "DisplayBanner", "placement": 0},
    {"call": "RequestInterstitial", "placement": 1, "shown": 1}, {"call": "DisplayBanner", "placement": 0},
    {"call": "DisplayInterstitial", "placement": 0, "shown": 0}, {"call": "DismissLargeBanner"},
    {"call": "DisplayBanner", "placement": 0}]]=]
  --has [=["openedLinks": ["https://ironshift.example/games", "https://ironshift.example/terms"]]=]
  --run ${fe}/frontend_consent_accept.txt
  --has [=[{"call": "DisplayBanner", "placement": 0}, {"call": "StartService", "consent": true}]=]
  --run ${fe}/frontend_consent_given.txt
  --has [=[{"call": "DisplayBanner", "placement": 0}, {"call": "StartService", "consent": true},
    {"call": "PreloadRewardedVideo", "placement": 4}, {"call": "DisplayBanner", "placement": 0},
    {"call": "RequestInterstitial", "placement": 1, "shown": 1}]=])
frontend_scenario(frontend_progress
  --run ${fe}/frontend_progress_first.txt
  --has [=["analyticsEvents": ["MainMenu", "LevelSelection", "RobotSelection", "LevelStarted_1", "LevelCompleted_1",
    "MainMenu", "LevelSelection", "RobotSelection", "LevelSelection", "MainMenu"]]=]
  --run ${fe}/frontend_progress_second.txt)
frontend_scenario(frontend_level_locks --run ${fe}/frontend_level_locks.txt)
