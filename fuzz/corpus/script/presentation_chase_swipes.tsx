#! args: --scene Level1
# The chase view's swipe rules, through raw touches on a 1280x720 screen: a
# swipe counts only when it begins strictly inside the band 320 < x < 807.7,
# 144 < y < 600; it keeps turning the view, each frame 0.9 of the step
# before; a second finger stops it; the height stays within 3.5..10. Then the
# side view's 15 degrees and the crash spin at height 6.
frames 2
expect TrainController.instance.camCount == 0
expect Orbit.instance.height == 3.5
expect Orbit.instance.x_point == 320
expect Orbit.instance.y_point == 144
expect Orbit.instance.width_point == 807.675
expect Orbit.instance.height_point == 600

# On the band's edges (x = 320, y = 144, x = 808, y = 600) a swipe does not start.
touch 0 began 320 300
touch 0 moved 420 300
touch 0 ended 420 300
touch 0 began 500 144
touch 0 moved 600 144
touch 0 ended 600 144
touch 0 began 808 300
touch 0 moved 700 300
touch 0 ended 700 300
touch 0 began 500 600
touch 0 moved 400 600
touch 0 ended 400 600
expect Orbit.instance.rot_offset == [0, 0, 0]
expect Orbit.instance.height == 3.5

# Inside: 10 px right is a step of 1 degree, already 0.9 of it this frame...
touch 0 began 400 300
expect Orbit.instance.rot_offset == [0, 0, 0]
touch 0 moved 410 300
expect Orbit.instance.offsetX == 0.9
expect Orbit.instance.rot_offset == [0, -0.9, 0]
# ...and the finger at rest keeps it turning by 0.9 of the last step.
touch 0 stationary 410 300
expect Orbit.instance.offsetX == 0.81
expect Orbit.instance.rot_offset == [0, -1.71, 0]
touch 0 ended 410 300
expect Orbit.instance.offsetX == 0.729
# It dies away: 0.9 + 0.81 + ... comes to 9 degrees in all.
seconds 4
expect Orbit.instance.offsetX == 0
expect Orbit.instance.rot_offset == [0, -9, 0]

# A second finger ends the swipe; what was already moving still decays.
set Orbit.instance.rot_offset [0, 0, 0]
touch 0 began 400 300
touch 0 moved 450 300
expect Orbit.instance.rot_offset == [0, -4.5, 0]
touch 1 began 900 300
touch 0 moved 500 300
touch 1 ended 900 300
# The first finger moving on alone does not start again: it did not begin now.
touch 0 moved 550 300
touch 0 ended 550 300
seconds 4
expect Orbit.instance.rot_offset == [0, -45, 0]

# Swiping down raises the camera, up lowers it, within 3.5..10.
touch 0 began 500 500
touch 0 moved 500 200
touch 0 ended 500 200
expect Orbit.instance.height == 10
seconds 3
expect Orbit.instance.height == 10
touch 0 began 500 200
touch 0 moved 500 590
touch 0 ended 500 590
expect Orbit.instance.height == 3.5
seconds 3
expect Orbit.instance.height == 3.5

# Views 1 to 3 take no swipes; the side view looks 15 degrees off the heading.
click CamBtn
click CamBtn
expect TrainController.instance.camCount == 2
expect Orbit.instance.rot_offset == [0, 15, 0]
touch 0 began 500 300
touch 0 moved 600 300
touch 0 ended 600 300
expect Orbit.instance.rot_offset == [0, 15, 0]
click CamBtn
click CamBtn
expect TrainController.instance.camCount == 0
# Back in the chase view it starts from the offset the last view (top) left.
expect Orbit.instance.rot_offset == [0, 0, 0]

# The crash spin: height 6 and half a degree more every frame.
set Orbit.instance.isrotateCam true
frames 1
expect Orbit.instance.height == 6
expect Orbit.instance.rot_offset == [0, 0.5, 0]
frames 20
expect Orbit.instance.height == 6
expect Orbit.instance.rot_offset == [0, 10.5, 0]
# A swipe lifts it only while the swipe lasts: the spin puts it back to 6.
touch 0 began 500 500
touch 0 moved 500 200
touch 0 ended 500 200
expect Orbit.instance.height == 10
seconds 3
expect Orbit.instance.height == 6
