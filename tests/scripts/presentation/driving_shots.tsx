#! args: --scene Level1
# What a new player sees while driving, for a look by eye
# (tools/new-player-screenshots.sh runs every *_shots.tsx here at each
# supported screen size): Level1 at the junction and at the end station, the
# cab views of four kinds of train, the head-light at dusk, Level2 at its red
# signal, after a missed horn and after a blown one, and the failed pop-up for
# each reason. Files land in the current folder.
frames 2
slider Throttle 1
until /TutorialPrompts/HelpCanvas/Turn.active == true within 240
expect /GoalStrip:GoalStrip.stopDistance > 0
screenshot level1_junction.png
press LeftBtn
until /TutorialPrompts/HelpCanvas/Warning.active == true within 60
release LeftBtn
until /GoalStrip:GoalStrip.stopDistance < 45 within 60
slider Throttle 0
press BrakeBtn
until TrainManager.instance.speed == 0 within 60
release BrakeBtn
screenshot level1_end_station.png
# Four cabs, on the move: the shunter, the red steam, the high-speed, the streamliner.
set GameEnums.i_CurrentTrainSelected 0
load Level1
frames 2
slider Throttle 0.5
click CamBtn
until /Trains/Train0/Loco:CabView.inside == true within 3
seconds 1
screenshot cab_train0.png
set GameEnums.i_CurrentTrainSelected 1
load Level1
frames 2
slider Throttle 0.5
click CamBtn
until /Trains/Train1/Loco:CabView.inside == true within 3
seconds 1
screenshot cab_train1.png
set GameEnums.i_CurrentTrainSelected 4
load Level1
frames 2
slider Throttle 0.5
click CamBtn
until /Trains/Train4/Loco:CabView.inside == true within 3
seconds 1
screenshot cab_train4.png
set GameEnums.i_CurrentTrainSelected 8
load Level1
frames 2
slider Throttle 0.5
click CamBtn
until /Trains/Train8/Loco:CabView.inside == true within 3
seconds 1
screenshot cab_train8.png
set GameEnums.i_CurrentTrainSelected 0
# Dusk: the head-light's pool on the line, from behind and from the cab.
load Level8
frames 2
click LightBtn
slider Throttle 0.6
seconds 5
screenshot level8_headlight_chase.png
click CamBtn
until /Trains/Train0/Loco:CabView.inside == true within 3
seconds 1
screenshot level8_headlight_cab.png
# Level2 at its first signal while it is still red: the train alongside that
# clears it is held back so the red shows, and the driver stops short of it.
load Level2
frames 2
set /Route/AITrain:AITrainMovement._Speed 5
slider Throttle 1
until /GoalStrip:GoalStrip.signalDistance <= 114 within 120
slider Throttle 0
press BrakeBtn
until TrainManager.instance.speed == 0 within 60
release BrakeBtn
expect /GoalStrip:GoalStrip.signalRed == true
screenshot level2_red_signal.png
click CamBtn
until /Trains/Train0/Loco:CabView.inside == true within 3
seconds 0.5
expect /GoalStrip:GoalStrip.signalRed == true
screenshot level2_red_signal_cab.png
# Level2 after a missed horn, and after a blown one.
load Level2
frames 2
slider Throttle 1
until /LinesideUI/RuleText.text == "-100 Points Cut for Not Blowning Horn" within 120
frames 1
screenshot level2_missed_horn.png
load Level2
frames 2
slider Throttle 1
until SetHorn.instance.PressHorn == true within 120
press HornBtn
frames 1
release HornBtn
frames 1
screenshot level2_horn_reward.png
# The failed pop-up for each reason: the straight road's rock fall, the clock.
load Level1
frames 2
slider Throttle 1
until /GameController/LF_PopUp.active == true within 240
seconds 0.6
screenshot failed_crash.png
load Level1
frames 2
set LevelManager.instance.LevelTime 2
seconds 4
expect /GameController/LF_PopUp.active == true
seconds 0.6
screenshot failed_time.png
