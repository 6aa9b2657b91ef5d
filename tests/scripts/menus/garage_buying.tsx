#! args: --scene Menu
# Buying with coins: one coin short shows the panel and changes nothing;
# exactly enough leaves 0 and redraws at once.
frames 1
click PrivacyOK
click DailyClose
click Play
frames 1
click rightArrow
seconds 0.4
expect GameEnums.i_CurrentTrainSelected == 1
expect /Canvas/BottomBar/playBtn.visible == false
expect /Canvas/BottomBar/buyBtn.visible == true
expect /Canvas/BottomBar/buyBtn/Price.text == "2500"
expect /Canvas/LockIcon.visible == true
expect /Canvas/TopBar/TrainState.text == "LOCKED"
expect /Canvas/BottomBar/VideoCount.visible == true
set GameManager.instance.totalCoins 2499
click buyBtn
seconds 0.25
expect /Canvas/NEC.position == [0, 1300, 0]
seconds 1.3
expect /Canvas/NEC.position == [0, 95, 0]
seconds 1.2
expect /Canvas/NEC.position == [0, 1300, 0]
expect GameManager.instance.totalCoins == 2499
expect prefs.TotalCoins == 2499
expect prefs.TRAINS == "1#0#0#0#0#0#0#0#0"
expect /Canvas/BottomBar/buyBtn.visible == true
set GameManager.instance.totalCoins 2500
click buyBtn
seconds 0.25
expect GameManager.instance.totalCoins == 0
expect prefs.TotalCoins == 0
expect prefs.TRAINS == "1#1#0#0#0#0#0#0#0"
expect /Canvas/TopBar/CoinBox/Coins.text == "0"
expect /Canvas/BottomBar/playBtn.visible == true
expect /Canvas/BottomBar/buyBtn.visible == false
# Bought: the video counter goes with the buy button, not at the next train change.
expect /Canvas/BottomBar/VideoCount.visible == false
seconds 0.2
expect /Canvas/LockIcon.visible == false
click playBtn
seconds 0.3
expect scene == "LevelSelection"
