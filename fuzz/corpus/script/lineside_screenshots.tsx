#! args: --scene Level2
# Pictures of the line-side features on a Level 2 run, saved into the current
# directory: station stop, red and green signal, the crossing with its arms
# down, the bridge explosion. Skipped (the steps only) without a display.
frames 2
expect GameManager.instance.totalCoins == 1000
expect /Route/Signal1/Post/RedLamp.active == true
slider Throttle 1
until /Route/AITrain:AITrainMovement._IsStart == true within 30
until SetHorn.instance.PressHorn == true within 60
expect /LinesideUI/RuleText.text == "Blow Horn Before Every Signal"
expect /LinesideUI/RuleBg.active == true
press HornBtn
frames 3
release HornBtn
expect GameManager.instance.totalCoins == 1100
expect /LinesideUI/RuleText.text == "100 Coins Added"
# The AI train reaches the green enabler first: green, penalty volume gone.
until /Route/Signal1/Post/GreenLamp.active == true within 30
until /Trains/Train0:RailVehicle.odometer >= 1050 within 60
call /Route/Signal1:SignalManager.ShowRed
screenshot signal_red.png
call /Route/Signal1:SignalManager.ShowGreen
screenshot signal_green.png
until /Trains/Train0:RailVehicle.odometer >= 1250 within 60
press BrakeBtn
until TrainManager.instance.speed <= 30 within 30
release BrakeBtn
slider Throttle 0.2
until /Route/Crossing1/PostL/Arm:MoverRotator.enabled == true within 60
slider Throttle 0
press BrakeBtn
seconds 11
expect /Route/Crossing1/PostL/Arm:MoverRotator.enabled == false
screenshot crossing_arms_down.png
release BrakeBtn
slider Throttle 1
expect GameManager.instance.totalCoins == 1100
# The hand-over made the station pair current.
until SetHorn.instance.Station == true within 10
expect /Route/Crossing1/Car1:FrontBackMove.enabled == true
expect /Route/Crossing1/Car2:FrontBackMove.enabled == true
until SetHorn.instance.PressHorn == true within 30
expect /LinesideUI/RuleText.text == "Blow Horn On Reaching the Stations"
press HornBtn
frames 3
release HornBtn
expect GameManager.instance.totalCoins == 1200
# Slow down for the station and stop in the platform.
slider Throttle 0
press BrakeBtn
until TrainManager.instance.speed <= 40 within 30
release BrakeBtn
slider Throttle 0.5
until /LinesideUI/RuleText.text == "Collect Passanger's From Station " within 60
until /Trains/Train0:RailVehicle.odometer >= 1830 within 60
slider Throttle 0
press BrakeBtn
until /Route/Station1/PickUI/PickPassangerBtn.active == true within 30
expect /Route/Station1/StopSign.active == true
screenshot station_stop.png
click PickPassangerBtn
expect /Route/Station1:PassangerStation.YesGo == true
frames 2
expect /Route/Station1/GoSign.active == true
expect /Route/Station1/StopSign.active == false
expect /Route/Station1/Stoper.active == false
expect /Route/Station1/Gate/Arm:MoverRotator.enabled == true
expect GameManager.instance.totalCoins == 1200
release BrakeBtn
# On past the hazards; they wake as we come.
slider Throttle 1
until /Route/Animal/Cow:MoverRotator.enabled == true within 60
until /Route/Tractor/Tractor:FrontBackMove.enabled == true within 60
until /Route/Ice/Ice.active == true within 60
until /Route/BridgeBlast.active == true within 60
frames 2
screenshot bridge_explosion.png
slider Throttle 0.4
press LeftBtn
until /LinesideUI/RevPrompt.active == true within 10
until /Track/BranchTrack:RailCollider.enabled == true within 30
until /Trains/Train0:RailVehicle.odometer >= 3100 within 60
release LeftBtn
until /Trains/Train0:RailVehicle.odometer >= 3255 within 60
slider Throttle 0
press BrakeBtn
until /GameController/LC_PopUp.active == true within 60
expect GameManager.instance.isGameOver == true
expect GameManager.instance.totalCoins == 2200
expect /GameController/LF_PopUp.active == false
release BrakeBtn
seconds 10
expect /LinesideUI/RevPrompt.active == false
expect GameManager.instance.totalCoins == 2200
