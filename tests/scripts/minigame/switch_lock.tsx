#! args: --scene Level3_PaperTrain
# Two taps with no train about bring a switch back to red and its straight
# track; while a car of a train is on a switch it cannot be flipped; once the
# train's last car has left, it can.
frames 2
tap SwitchMain
tap SwitchMain
expect /Board/SwitchMain:SwithchManager.isSwitch == true
expect /Board/SwitchMain:MeshRenderer.color == [1, 0, 0, 1]
expect /Tracks/MainStraight:RailCollider.enabled == true
expect /Tracks/MainStraight:RailLineRenderer.enabled == true
expect /Tracks/MainTurn:RailCollider.enabled == false
expect /Tracks/MainTurn:RailLineRenderer.enabled == false
tap SwitchMain
expect /Board/SwitchMain:MeshRenderer.color == [0, 1, 0, 1]
until SwitchCollision.inStay == true within 20
tap SwitchMain
expect /Board/SwitchMain:SwithchManager.isSwitch == false
expect /Board/SwitchMain:MeshRenderer.color == [0, 1, 0, 1]
expect /Tracks/MainTurn:RailCollider.enabled == true
until SwitchCollision.inStay == false within 20
tap SwitchMain
expect /Board/SwitchMain:SwithchManager.isSwitch == true
expect /Board/SwitchMain:MeshRenderer.color == [1, 0, 0, 1]
