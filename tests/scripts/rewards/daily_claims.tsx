#! args: --scene Menu
# Claims through the claim button on days 1, 3, 8 and 14 (the other days are
# missed): each pays its reward and saves it at once; the stamps fill from day
# 1 whatever days were missed; a claimed day hides the button; day 15 pays
# nothing but counts.
set clock.now "2027-03-01 08:00:00"
frames 1
click PrivacyOK
expect GameManager.instance.totalCoins == 1000
expect GameManager.instance.totalBars == 0
expect /Canvas/DailyReward/DailyRewardPanel/Card/ClaimBtn.active == true
click ClaimBtn
expect GameManager.instance.totalCoins == 2000
expect prefs.TotalCoins == 2000
expect prefs.TotalBar == 0
expect prefs.ClaimDone == "yes"
expect /Canvas/DailyReward/DailyRewardPanel/Card/ClaimBtn.active == false
# A second claim through the interface is impossible.
! click ClaimBtn

# day 2
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 2

# day 3
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 3
click DailyRewardBtn
expect /Canvas/DailyReward/DailyRewardPanel/Card/ClaimBtn.active == true
click ClaimBtn
expect GameManager.instance.totalBars == 1
expect prefs.TotalBar == 1
expect prefs.TotalCoins == 2000
expect prefs.ClaimDone == "yes"
expect /Canvas/DailyReward/DailyRewardPanel/Card/ClaimBtn.active == false
# A second claim through the interface is impossible.
! click ClaimBtn

# day 4
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 4

# day 5
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 5

# day 6
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 6

# day 7
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 7

# day 8
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 8
click DailyRewardBtn
expect /Canvas/DailyReward/DailyRewardPanel/Card/ClaimBtn.active == true
click ClaimBtn
expect prefs.TRAINS == "1#0#0#1#0#0#0#0#0"
expect GameManager.instance.TRAINS[3] == "1"
expect prefs.TotalCoins == 2000
expect prefs.ClaimDone == "yes"
expect /Canvas/DailyReward/DailyRewardPanel/Card/ClaimBtn.active == false
# A second claim through the interface is impossible.
! click ClaimBtn

# day 9
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 9

# day 10
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 10

# day 11
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 11

# day 12
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 12

# day 13
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 13

# day 14
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 14
click DailyRewardBtn
expect /Canvas/DailyReward/DailyRewardPanel/Card/ClaimBtn.active == true
click ClaimBtn
expect prefs.TRAINS == "1#0#0#1#1#0#0#0#0"
expect prefs.TotalBar == 1
expect prefs.ClaimDone == "yes"
expect /Canvas/DailyReward/DailyRewardPanel/Card/ClaimBtn.active == false
# A second claim through the interface is impossible.
! click ClaimBtn

# day 15
set clock.advance 86400
load Menu
frames 1
expect prefs.RewardDay == 15
click DailyRewardBtn
expect /Canvas/DailyReward/DailyRewardPanel/Card/ClaimBtn.active == true
click ClaimBtn
expect prefs.TotalCoins == 2000
expect prefs.TotalBar == 1
expect prefs.TRAINS == "1#0#0#1#1#0#0#0#0"
expect /Canvas/DailyReward/DailyRewardPanel/Card/DayLabel.text == "DAY 15  -  CALENDAR COMPLETE"
expect prefs.ClaimDone == "yes"
expect /Canvas/DailyReward/DailyRewardPanel/Card/ClaimBtn.active == false
# A second claim through the interface is impossible.
! click ClaimBtn
expect prefs.RewardCount == 5
# Five claims over fifteen days: the first five stamps, not the claimed days.
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day1/Stamp.active == true
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day2/Stamp.active == true
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day3/Stamp.active == true
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day4/Stamp.active == true
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day5/Stamp.active == true
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day6/Stamp.active == false
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day7/Stamp.active == false
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day8/Stamp.active == false
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day9/Stamp.active == false
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day10/Stamp.active == false
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day11/Stamp.active == false
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day12/Stamp.active == false
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day13/Stamp.active == false
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day14/Stamp.active == false
# Nothing pulses past the last button.
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day14:RewardPulse.enabled == false
