#! args: --scene Menu
# The calendar's first start and its day roll-over on the local clock: 23 h 59
# min changes nothing, 24 h advances one day and re-arms the claim and the
# spin, five days away still advance one, a clock set back never rolls over.
set clock.now "2027-01-05 09:00:00"
expect prefs.PlayDate == ""
frames 1
expect prefs.PlayDate == "2027-01-05 09:00:00"
expect prefs.RewardDay == 1
expect prefs.RewardCount == 0
expect prefs.ClaimDone == "no"
expect prefs.SpinDone == "no"
# Day 1 waits: the calendar opened by itself, the claim button shows, day 1 pulses.
expect /Canvas/DailyReward/DailyRewardPanel.active == true
expect /Canvas/DailyReward/DailyRewardPanel/Card/ClaimBtn.active == true
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day1:RewardPulse.enabled == true
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day2:RewardPulse.enabled == false
expect /Canvas/DailyReward/DailyRewardPanel/Card/DayLabel.text == "DAY 1  -  YOUR REWARD IS WAITING"
expect /Canvas/DailyReward/DailyRewardBtn/Badge.active == true
expect /Canvas/DailyReward/SpinWheelBtn/Badge.active == true
click PrivacyOK
click ClaimBtn
expect prefs.ClaimDone == "yes"
set prefs.SpinDone "yes"
seconds 0.5
expect /Canvas/DailyReward/DailyRewardBtn/Badge.active == false
expect /Canvas/DailyReward/SpinWheelBtn/Badge.active == false

# 23 h 59 min later: nothing changes.
set clock.advance 86340
load Menu
frames 1
expect prefs.RewardDay == 1
expect prefs.ClaimDone == "yes"
expect prefs.SpinDone == "yes"
expect prefs.PlayDate == "2027-01-05 09:00:00"
expect /Canvas/DailyReward/DailyRewardPanel.active == false

# Exactly 24 h: the next day, waiting, and a fresh spin; the boundary moves to now.
set clock.advance 60
load Menu
frames 1
expect prefs.RewardDay == 2
expect prefs.ClaimDone == "no"
expect prefs.SpinDone == "no"
expect prefs.PlayDate == "2027-01-06 09:00:00"
expect /Canvas/DailyReward/DailyRewardBtn/Badge.active == true
# It opened by itself on the first menu visit of this run only.
expect /Canvas/DailyReward/DailyRewardPanel.active == false
click DailyRewardBtn
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day2:RewardPulse.enabled == true
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day1:RewardPulse.enabled == false
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day1/Stamp.active == true
expect /Canvas/DailyReward/DailyRewardPanel/Card/Day2/Stamp.active == false

# 23 h after that roll-over: still day 2.
set clock.advance 82800
load Menu
frames 1
expect prefs.RewardDay == 2

# Five days away: one day on, however long the absence.
set clock.now "2027-01-11 10:00:00"
load Menu
frames 1
expect prefs.RewardDay == 3
expect prefs.PlayDate == "2027-01-11 10:00:00"

# The clock set back, by a day or by a year: never a roll-over.
set prefs.ClaimDone "yes"
set clock.now "2027-01-10 10:00:00"
load Menu
frames 1
expect prefs.RewardDay == 3
expect prefs.ClaimDone == "yes"
set clock.now "2026-01-11 10:00:00"
load Menu
frames 1
expect prefs.RewardDay == 3
expect prefs.PlayDate == "2027-01-11 10:00:00"
