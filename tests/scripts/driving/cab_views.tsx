#! args: --scene Level1
# Every train's cab view is seen from inside its own cab: once the camera has
# settled in the cab the body's outside is hidden and the cab shown; in the
# side view the train looks as usual again.
frames 2
set GameEnums.i_CurrentTrainSelected 0
load Level1
frames 2
expect /Trains/Train0/Loco:CabView.inside == false
expect /Trains/Train0/Loco/Cab.active == false
click CamBtn
until /Trains/Train0/Loco:CabView.inside == true within 3
expect /Trains/Train0/Loco:MeshRenderer.enabled == false
expect /Trains/Train0/Loco/Cab.active == true
expect /Trains/Train0/Loco/Cab:MeshRenderer.mesh == "cab_0"
click CamBtn
until /Trains/Train0/Loco:CabView.inside == false within 3
expect /Trains/Train0/Loco:MeshRenderer.enabled == true
expect /Trains/Train0/Loco/Cab.active == false
set GameEnums.i_CurrentTrainSelected 1
load Level1
frames 2
expect /Trains/Train1/Loco:CabView.inside == false
expect /Trains/Train1/Loco/Cab.active == false
click CamBtn
until /Trains/Train1/Loco:CabView.inside == true within 3
expect /Trains/Train1/Loco:MeshRenderer.enabled == false
expect /Trains/Train1/Loco/Cab.active == true
expect /Trains/Train1/Loco/Cab:MeshRenderer.mesh == "cab_1"
click CamBtn
until /Trains/Train1/Loco:CabView.inside == false within 3
expect /Trains/Train1/Loco:MeshRenderer.enabled == true
expect /Trains/Train1/Loco/Cab.active == false
set GameEnums.i_CurrentTrainSelected 2
load Level1
frames 2
expect /Trains/Train2/Loco:CabView.inside == false
expect /Trains/Train2/Loco/Cab.active == false
click CamBtn
until /Trains/Train2/Loco:CabView.inside == true within 3
expect /Trains/Train2/Loco:MeshRenderer.enabled == false
expect /Trains/Train2/Loco/Cab.active == true
expect /Trains/Train2/Loco/Cab:MeshRenderer.mesh == "cab_2"
click CamBtn
until /Trains/Train2/Loco:CabView.inside == false within 3
expect /Trains/Train2/Loco:MeshRenderer.enabled == true
expect /Trains/Train2/Loco/Cab.active == false
set GameEnums.i_CurrentTrainSelected 3
load Level1
frames 2
expect /Trains/Train3/Loco:CabView.inside == false
expect /Trains/Train3/Loco/Cab.active == false
click CamBtn
until /Trains/Train3/Loco:CabView.inside == true within 3
expect /Trains/Train3/Loco:MeshRenderer.enabled == false
expect /Trains/Train3/Loco/Cab.active == true
expect /Trains/Train3/Loco/Cab:MeshRenderer.mesh == "cab_3"
click CamBtn
until /Trains/Train3/Loco:CabView.inside == false within 3
expect /Trains/Train3/Loco:MeshRenderer.enabled == true
expect /Trains/Train3/Loco/Cab.active == false
set GameEnums.i_CurrentTrainSelected 4
load Level1
frames 2
expect /Trains/Train4/Loco:CabView.inside == false
expect /Trains/Train4/Loco/Cab.active == false
click CamBtn
until /Trains/Train4/Loco:CabView.inside == true within 3
expect /Trains/Train4/Loco:MeshRenderer.enabled == false
expect /Trains/Train4/Loco/Cab.active == true
expect /Trains/Train4/Loco/Cab:MeshRenderer.mesh == "cab_4"
click CamBtn
until /Trains/Train4/Loco:CabView.inside == false within 3
expect /Trains/Train4/Loco:MeshRenderer.enabled == true
expect /Trains/Train4/Loco/Cab.active == false
set GameEnums.i_CurrentTrainSelected 5
load Level1
frames 2
expect /Trains/Train5/Loco:CabView.inside == false
expect /Trains/Train5/Loco/Cab.active == false
click CamBtn
until /Trains/Train5/Loco:CabView.inside == true within 3
expect /Trains/Train5/Loco:MeshRenderer.enabled == false
expect /Trains/Train5/Loco/Cab.active == true
expect /Trains/Train5/Loco/Cab:MeshRenderer.mesh == "cab_5"
click CamBtn
until /Trains/Train5/Loco:CabView.inside == false within 3
expect /Trains/Train5/Loco:MeshRenderer.enabled == true
expect /Trains/Train5/Loco/Cab.active == false
set GameEnums.i_CurrentTrainSelected 6
load Level1
frames 2
expect /Trains/Train6/Loco:CabView.inside == false
expect /Trains/Train6/Loco/Cab.active == false
click CamBtn
until /Trains/Train6/Loco:CabView.inside == true within 3
expect /Trains/Train6/Loco:MeshRenderer.enabled == false
expect /Trains/Train6/Loco/Cab.active == true
expect /Trains/Train6/Loco/Cab:MeshRenderer.mesh == "cab_6"
click CamBtn
until /Trains/Train6/Loco:CabView.inside == false within 3
expect /Trains/Train6/Loco:MeshRenderer.enabled == true
expect /Trains/Train6/Loco/Cab.active == false
set GameEnums.i_CurrentTrainSelected 7
load Level1
frames 2
expect /Trains/Train7/Loco:CabView.inside == false
expect /Trains/Train7/Loco/Cab.active == false
click CamBtn
until /Trains/Train7/Loco:CabView.inside == true within 3
expect /Trains/Train7/Loco:MeshRenderer.enabled == false
expect /Trains/Train7/Loco/Cab.active == true
expect /Trains/Train7/Loco/Cab:MeshRenderer.mesh == "cab_7"
click CamBtn
until /Trains/Train7/Loco:CabView.inside == false within 3
expect /Trains/Train7/Loco:MeshRenderer.enabled == true
expect /Trains/Train7/Loco/Cab.active == false
set GameEnums.i_CurrentTrainSelected 8
load Level1
frames 2
expect /Trains/Train8/Loco:CabView.inside == false
expect /Trains/Train8/Loco/Cab.active == false
click CamBtn
until /Trains/Train8/Loco:CabView.inside == true within 3
expect /Trains/Train8/Loco:MeshRenderer.enabled == false
expect /Trains/Train8/Loco/Cab.active == true
expect /Trains/Train8/Loco/Cab:MeshRenderer.mesh == "cab_8"
click CamBtn
until /Trains/Train8/Loco:CabView.inside == false within 3
expect /Trains/Train8/Loco:MeshRenderer.enabled == true
expect /Trains/Train8/Loco/Cab.active == false
# Through Level1's curves at full speed the cab camera stays in the cab (the
# effect camera's trigger first hands the view back to the chase view).
set GameEnums.i_CurrentTrainSelected 4
load Level1
frames 2
slider Throttle 1
click CamBtn
until TrainController.instance.camCount == 0 within 80
click CamBtn
until /Trains/Train4/Loco:CabView.inside == true within 3
! until /Trains/Train4/Loco:CabView.inside == false within 20
expect TrainController.instance.camCount == 1
