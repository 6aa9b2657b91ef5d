# A fresh store: the app opens on the loading screen and reaches the menu after 4 s.
expect scene == "Loading"
# Components start on the first frame.
frames 1
expect GameManager.instance.totalCoins == 1000
expect GameManager.instance.totalBars == 0
expect prefs.TotalCoins == 1000
expect prefs.Train1 == 1
expect prefs.TRAINS == "1#0#0#0#0#0#0#0#0"
expect prefs.TotalBar == 0
expect MyAppStart.isInit == true
expect GameEnums.sSceneToBeLoaded == "Menu"
# The spinner turns 100 degrees per second clockwise: 61 frames so far.
seconds 1
expect /Canvas/Spinner.localRotation == [0, 0, 258.3333]
set time.scale 0
seconds 1
expect /Canvas/Spinner.localRotation == [0, 0, 258.3333]
expect scene == "Loading"
set time.scale 1
seconds 2.88
expect scene == "Loading"
seconds 0.2
expect scene == "Menu"
