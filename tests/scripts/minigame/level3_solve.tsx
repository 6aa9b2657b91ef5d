#! args: --scene Level3_PaperTrain
# Board 3, the switch tutorial: straight on is the siding with the ink blot;
# one tap turns the switch green and both trains take the curve to the finish.
frames 2
expect /Tutorial/Help3.active == true
expect /Board/SwitchMain:MeshRenderer.color == [1, 0, 0, 1]
tap SwitchMain
expect /Board/SwitchMain:SwithchManager.isSwitch == false
expect /Board/SwitchMain:MeshRenderer.color == [0, 1, 0, 1]
expect /Tracks/MainTurn:RailCollider.enabled == true
expect /Tracks/MainStraight:RailCollider.enabled == false
until LevelManagerPaperTrain.instance.Train_reached_count == 2 within 60
expect AddForce.Traincrash == false
expect /PaperBoard/HUD/LevelComplete.active == true
expect /Tutorial/Help3.active == false
