#! args: --scene Level1
# What a new player sees, for a look by eye (tools/new-player-screenshots.sh
# runs this at each supported screen size): Level1 at the junction and at the
# end station, the cab view of three trains, Level2 at its signal, the garage
# on its longest train name, the level grid and the menu. Files land in the
# current folder.
frames 2
slider Throttle 1
until /TutorialPrompts/HelpCanvas/Turn.active == true within 240
expect /GoalStrip:GoalStrip.stopDistance > 0
screenshot level1_junction.png
press LeftBtn
until /TutorialPrompts/HelpCanvas/Warning.active == true within 60
release LeftBtn
until /GoalStrip:GoalStrip.stopDistance < 150 within 60
slider Throttle 0
press BrakeBtn
until TrainManager.instance.speed == 0 within 60
release BrakeBtn
screenshot level1_end_station.png
# Three cabs: the shunter, the freight diesel, the streamliner.
set GameEnums.i_CurrentTrainSelected 0
load Level1
frames 2
click CamBtn
seconds 1
expect TrainController.instance.camCount == 1
screenshot cab_train0.png
set GameEnums.i_CurrentTrainSelected 2
load Level1
frames 2
click CamBtn
seconds 1
screenshot cab_train2.png
set GameEnums.i_CurrentTrainSelected 8
load Level1
frames 2
click CamBtn
seconds 1
screenshot cab_train8.png
set GameEnums.i_CurrentTrainSelected 0
# Level2 on the approach to its first signal.
load Level2
frames 2
slider Throttle 1
until /GoalStrip:GoalStrip.signalDistance <= 220 within 120
slider Throttle 0
screenshot level2_signal.png
# The garage on "Heavy Freight Diesel", the level grid, the menu.
set prefs.privacy 1
load TrainSelection
frames 2
click rightArrow
click rightArrow
seconds 1.5
expect /Canvas/TopBar/TrainName.text == "Heavy Freight Diesel"
screenshot garage_longest_name.png
load LevelSelection
seconds 1
screenshot level_grid.png
load Menu
seconds 1
screenshot menu.png
