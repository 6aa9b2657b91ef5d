#! args: --scene Level3_PaperTrain
# Holding the boost plays the board at 1.5 times; letting go returns to 1.
# The 51st press ever sets "ACHV_3" and adds 135 to "TotalScore", once.
frames 2
press BoostPressed
expect time.scale == 1.5
expect prefs.BOOST_USED == 1
release BoostPressed
expect time.scale == 1
set prefs.BOOST_USED 49
set prefs.TotalScore 10
press BoostPressed
release BoostPressed
expect prefs.BOOST_USED == 50
expect prefs.ACHV_3 == 0
expect prefs.TotalScore == 10
press BoostPressed
release BoostPressed
expect prefs.BOOST_USED == 51
expect prefs.ACHV_3 == 1
expect prefs.TotalScore == 145
press BoostPressed
release BoostPressed
expect prefs.BOOST_USED == 52
expect prefs.TotalScore == 145
# Boosting on a decided board counts the press but keeps the speed.
until AddForce.Traincrash == true within 30
press BoostPressed
expect time.scale == 1
expect prefs.BOOST_USED == 53
release BoostPressed
