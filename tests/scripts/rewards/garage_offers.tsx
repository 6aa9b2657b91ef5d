#! args: --scene TrainSelection
# The rate-us answer, the subscribe button and the download-now picture.
set prefs.PageCount 2
frames 2
# The first visit ever writes "PageCount" 1 and counts this start: 2.
expect prefs.PageCount == 2
expect /Canvas/RateUsPopUp.visible == false
# Two more starts: the pop-up; "later" closes it for three starts.
load TrainSelection
frames 2
expect /Canvas/RateUsPopUp.visible == true
click CloseRate
seconds 0.3
expect /Canvas/RateUsPopUp.visible == false
expect prefs.RateDone == 0
load TrainSelection
frames 2
expect /Canvas/RateUsPopUp.visible == false
load TrainSelection
frames 2
load TrainSelection
frames 2
expect prefs.PageCount == 6
expect /Canvas/RateUsPopUp.visible == true
# No feed: rating opens the store page and ends the pop-up for good, owning nothing.
expect /Canvas/RateUsPopUp/Card/RateUs.visible == true
click RateUs
seconds 0.3
expect /Canvas/RateUsPopUp.visible == false
expect prefs.RateDone == 1
expect prefs.TRAINS == "1#0#0#0#0#0#0#0#0"
load TrainSelection
frames 2
load TrainSelection
frames 2
load TrainSelection
frames 2
expect prefs.PageCount == 9
expect /Canvas/RateUsPopUp.visible == false
# With the feed's "unlockmode" "0", rating owns train 1.
set prefs.RateDone 0
set ReadXML.rateme_id "0"
load TrainSelection
frames 2
load TrainSelection
frames 2
load TrainSelection
frames 2
expect /Canvas/RateUsPopUp.visible == true
click RateUs
seconds 0.3
expect prefs.TRAINS == "1#1#0#0#0#0#0#0#0"
# "1": rating pays nothing.
set prefs.RateDone 0
set prefs.TRAINS "1#0#0#0#0#0#0#0#0"
set GameManager.instance.TRAINS ["1","0","0","0","0","0","0","0","0"]
set ReadXML.rateme_id "1"
load TrainSelection
frames 2
load TrainSelection
frames 2
load TrainSelection
frames 2
expect /Canvas/RateUsPopUp.visible == true
click RateUs
seconds 0.3
expect prefs.TRAINS == "1#0#0#0#0#0#0#0#0"
expect prefs.RateDone == 1

# Subscribe: 7000 once; the button is gone now and on every later visit.
expect GameManager.instance.totalCoins == 1000
click Subscribe
expect GameManager.instance.totalCoins == 8000
expect prefs.TotalCoins == 8000
expect prefs.isSubscribed == 1
expect /Canvas/GarageRewards/Subscribe.visible == false
call /Garage:TrainSelectionHandler.SubscribeYoutube
expect GameManager.instance.totalCoins == 8000
load TrainSelection
frames 2
expect /Canvas/GarageRewards/Subscribe.visible == false

# The download-now picture shows with a feed picture and "unlockmode" not "0";
# two taps pay 10000, and the coin label shows it within one physics step.
set GameManager.instance.downloadNow_texture "gift"
set ReadXML.rateme_id "1"
load TrainSelection
frames 2
expect /DownloadNowOffer/DownloadNow.visible == true
click DownloadNow
click DownloadNow
expect GameManager.instance.totalCoins == 18000
expect prefs.TotalCoins == 18000
until /Canvas/TopBar/CoinBox/Coins.text == "18000" within 0.02
set ReadXML.rateme_id "0"
load TrainSelection
frames 2
expect /DownloadNowOffer/DownloadNow.visible == false
