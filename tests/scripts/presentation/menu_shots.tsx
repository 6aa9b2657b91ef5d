#! args: --scene Loading
# The menus as a new player meets them, for a look by eye
# (tools/new-player-screenshots.sh runs this at each supported screen size):
# the loading bar part way and nearly full, the menu over its 3D backdrop, the
# garage on a short and on the longest name, a train just bought, the swipe to
# the next train, the level grid. Files land in the current folder.
frames 2
seconds 1.5
expect /Canvas/Bar/Fill.fillAmount > 0.2
screenshot loading_part.png
until /Canvas/Bar/Fill.fillAmount >= 0.9 within 4
screenshot loading_full.png
until scene == "Menu" within 3
seconds 1
click PrivacyOK
click DailyClose
seconds 2
screenshot menu.png
seconds 4
screenshot menu_later.png
click Play
seconds 1.5
expect /Canvas/TopBar/TrainName.text == "Yard Shunter"
screenshot garage_train0.png
click rightArrow
click rightArrow
seconds 1.5
expect /Canvas/TopBar/TrainName.text == "Heavy Freight Diesel"
screenshot garage_longest_name.png
click leftArrow
seconds 1.5
set GameManager.instance.totalCoins 3000
click buyBtn
seconds 0.5
expect /Canvas/PurchaseCelebration/Burst.active == true
screenshot garage_bought.png
seconds 1.5
expect /Canvas/BottomBar/VideoCount.visible == false
screenshot garage_owned.png
# A swipe from the middle of the showroom to the left brings the next train.
touch 9 began 700 420
touch 9 moved 500 420
touch 9 ended 300 420
seconds 1.5
expect GameEnums.i_CurrentTrainSelected == 2
screenshot garage_swiped.png
set GameEnums.i_CurrentTrainSelected 8
call /Garage:TrainSelectionHandler.OnButtonClickForTrainChange
seconds 2
screenshot garage_train8.png
load LevelSelection
seconds 1
screenshot level_grid.png
