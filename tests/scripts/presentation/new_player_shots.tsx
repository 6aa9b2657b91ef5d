#! args: --scene Level1
# What a new player sees around the driving, for a look by eye
# (tools/new-player-screenshots.sh runs this, and driving_shots.tsx for the
# driving screens, at each supported screen size): the garage on its longest
# train name, the level grid and the menu. Files land in the current folder.
frames 2
# The garage on "Heavy Freight Diesel", the level grid, the menu.
set prefs.privacy 1
load TrainSelection
frames 2
click rightArrow
click rightArrow
seconds 1.5
expect /Canvas/TopBar/TrainName.text == "Heavy Freight Diesel"
screenshot garage_longest_name.png
load LevelSelection
seconds 1
screenshot level_grid.png
load Menu
seconds 1
screenshot menu.png
