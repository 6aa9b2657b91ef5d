#! args: --scene TrainSelection
# The garage's video counters: written once on the first visit; each video
# watched to the end counts one for the train on show, a failed or missing
# video counts nothing and says so; the third owns train 1.
frames 2
expect prefs.Train1_video_count == 0
expect prefs.Train2_video_count == 3
expect prefs.Train3_video_count == 5
expect prefs.Train4_video_count == 5
expect prefs.Train5_video_count == 8
expect prefs.Train6_video_count == 10
expect prefs.Train7_video_count == 12
expect prefs.Train8_video_count == 14
expect prefs.Train9_video_count == 15
click rightArrow
seconds 0.4
expect /Canvas/BottomBar/VideoCount.visible == true
expect /Canvas/BottomBar/VideoCount/Label.text == "Watch 3 Videos to Unlock!"
click VideoCount
expect prefs.Train2_video_count == 2
expect /Canvas/BottomBar/VideoCount/Label.text == "Watch 2 Videos to Unlock!"
set video.next "failed"
click VideoCount
set video.next "unavailable"
click VideoCount
expect prefs.Train2_video_count == 2
expect /Canvas/GarageRewards/AdsNotAvailable.visible == true
seconds 3
expect /Canvas/GarageRewards/AdsNotAvailable.visible == false
click VideoCount
expect prefs.Train2_video_count == 1
expect /Canvas/BottomBar/buyBtn.visible == true
click VideoCount
expect prefs.Train2_video_count == 0
expect prefs.TRAINS == "1#1#0#0#0#0#0#0#0"
expect /Canvas/BottomBar/playBtn.visible == true
expect /Canvas/BottomBar/buyBtn.visible == false
expect /Canvas/BottomBar/VideoCount.visible == false
expect video.shown == 5
# A reward for an owned train only lowers its counter.
call /Garage:TrainSelectionHandler.GetRewardAd
expect prefs.Train2_video_count == -1
expect prefs.TRAINS == "1#1#0#0#0#0#0#0#0"
expect /Canvas/BottomBar/playBtn.visible == true

# The free-coins pop-up: a completed video pays 500 once, written at once.
click BTN_FreeCoins
seconds 0.3
expect /Canvas/RewardPopUp.visible == true
click RewardWatch
expect GameManager.instance.totalCoins == 1500
expect prefs.TotalCoins == 1500
seconds 0.3
expect /Canvas/RewardPopUp.visible == false
set video.next "unavailable"
click BTN_FreeCoins
seconds 0.3
click RewardWatch
seconds 0.3
expect GameManager.instance.totalCoins == 1500
expect /Canvas/GarageRewards/AdsNotAvailable.visible == true

# The counter towards the second train: 3, then 0 after three videos, -1 after a fourth.
click BTN_FreeCoins
seconds 0.3
expect prefs.videoCount == 0
expect /Canvas/RewardPopUp/Card/UnlockRow/Label.text == "Watch 3 video ads to unlock"
set prefs.TRAINS "1#0#0#0#0#0#0#0#0"
set GameManager.instance.TRAINS ["1","0","0","0","0","0","0","0","0"]
set video.next "failed"
click UnlockWatch
expect prefs.videoCount == 0
expect /Canvas/RewardPopUp/Card/UnlockRow/NoVideo.visible == true
click UnlockWatch
click UnlockWatch
frames 2
expect /Canvas/RewardPopUp/Card/UnlockRow/Label.text == "Watch 1 video ads to unlock"
expect GameManager.instance.TRAINS[1] == "0"
click UnlockWatch
frames 2
expect prefs.videoCount == 3
expect GameManager.instance.TRAINS[1] == "1"
expect prefs.TRAINS == "1#1#0#0#0#0#0#0#0"
expect /Canvas/RewardPopUp/Card/UnlockRow/Label.text == "Watch 0 video ads to unlock"
click UnlockWatch
frames 2
expect /Canvas/RewardPopUp/Card/UnlockRow/Label.text == "Watch -1 video ads to unlock"

# A reloaded garage brings another copy of the video handle; one is left.
load TrainSelection
frames 2
load TrainSelection
frames 2
expect /GameManager/VideoAds:VideoAdsController.enabled == true
expect VideoAdsController.instance.VideoAdID != ""
