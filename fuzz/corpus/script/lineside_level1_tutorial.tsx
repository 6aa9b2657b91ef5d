#! args: --scene Level1
# The tutorial level's prompts along a rule-following run to the end station:
# panel at 2 s, throttle prompt gone at 8 s, then camera, turn, station and
# brake prompts as the named volumes pass, each for its fixed time.
frames 2
expect /TutorialPrompts/HelpCanvas.active == false
until /TutorialPrompts/HelpCanvas.active == true within 3
expect time.game >= 2
expect /TutorialPrompts/HelpCanvas/Speed.active == true
slider Throttle 1
until /TutorialPrompts/HelpCanvas/Cam.active == true within 60
until /TutorialPrompts/HelpCanvas/Cam.active == false within 5
until /TutorialPrompts/HelpCanvas/Speed.active == false within 8
until /Trains/Train0:RailVehicle.odometer >= 2380 within 140
slider Throttle 0.4
until /TutorialPrompts/HelpCanvas/Turn.active == true within 30
press LeftBtn
until /Trains/Train0:RailVehicle.odometer >= 2620 within 60
release LeftBtn
expect /Track/BranchTrack:RailCollider.enabled == true
until /TutorialPrompts/HelpCanvas/Warning.active == true within 30
until /TutorialPrompts/HelpCanvas/Brake.active == true within 30
seconds 4.9
expect /TutorialPrompts/HelpCanvas/Brake.active == true
seconds 0.2
expect /TutorialPrompts/HelpCanvas/Brake.active == false
until /Trains/Train0:RailVehicle.odometer >= 2770 within 60
press BrakeBtn
until /GameController/LC_PopUp.active == true within 30
expect GameManager.instance.totalCoins == 2000
