#! args: --scene Level1
# The head-light and horn buttons show what they are doing: the head-light
# button stays lit while the lamp is on, the horn button (and the cab
# dashboard's) is lit only while the horn sounds.
frames 2
expect /GameController/GameUI/LightBtn:Image.color != [0.95, 0.72, 0.15, 1]
expect /GameController/GameUI/HornBtn:Image.color != [0.95, 0.72, 0.15, 1]
click LightBtn
expect /Trains/Train0/Loco/Light.active == true
expect /GameController/GameUI/LightBtn:Image.color == [0.95, 0.72, 0.15, 1]
seconds 1
expect /GameController/GameUI/LightBtn:Image.color == [0.95, 0.72, 0.15, 1]
click LightBtn
expect /Trains/Train0/Loco/Light.active == false
expect /GameController/GameUI/LightBtn:Image.color != [0.95, 0.72, 0.15, 1]
press HornBtn
frames 1
expect /GameController/GameUI/HornBtn:Image.color == [0.95, 0.72, 0.15, 1]
release HornBtn
frames 1
expect /GameController/GameUI/HornBtn:Image.color != [0.95, 0.72, 0.15, 1]
# In the cab the dashboard's horn button does the same.
click CamBtn
expect /GameController/Dashboard/DashHornBtn:Image.color != [0.95, 0.72, 0.15, 1]
press DashHornBtn
frames 1
expect /GameController/Dashboard/DashHornBtn:Image.color == [0.95, 0.72, 0.15, 1]
release DashHornBtn
frames 1
expect /GameController/Dashboard/DashHornBtn:Image.color != [0.95, 0.72, 0.15, 1]
# And its head-light button, lit while the lamp is on.
expect /GameController/Dashboard/DashLightBtn:Image.color != [0.95, 0.72, 0.15, 1]
click DashLightBtn
expect /Trains/Train0/Loco/Light.active == true
expect /GameController/Dashboard/DashLightBtn:Image.color == [0.95, 0.72, 0.15, 1]
click DashLightBtn
expect /Trains/Train0/Loco/Light.active == false
expect /GameController/Dashboard/DashLightBtn:Image.color != [0.95, 0.72, 0.15, 1]
