#!/usr/bin/python3
"""Draws the schematic pictures of the motor wizard's pages into app/dist/MotorWizard, one PNG
per picture control, named after the control and sized as it is. Needs python3-pil:
    python3 app/pictures/motor_wizard_pictures.py
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dist", "MotorWizard")
FONT = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11)
BACK = (255, 255, 255)
LINE = (40, 40, 40)
FIXED = (170, 170, 170)  # the part that stands still
MOVING = (70, 120, 200)  # the part that moves
SIGNAL = (200, 60, 40)


def new(width, height):
    image = Image.new("RGB", (width, height), BACK)
    return image, ImageDraw.Draw(image)


def save(image, name):
    image.save(os.path.join(OUT, name + ".png"), optimize=True)


def arrow(draw, x1, y1, x2, y2, fill=LINE, head=6):
    draw.line((x1, y1, x2, y2), fill=fill, width=1)
    angle = math.atan2(y2 - y1, x2 - x1)
    for side in (-0.45, 0.45):
        draw.line((x2, y2, x2 - head * math.cos(angle + side), y2 - head * math.sin(angle + side)),
                  fill=fill, width=1)


def dimension(draw, x1, x2, y, text):
    arrow(draw, (x1 + x2) / 2, y, x1, y)
    arrow(draw, (x1 + x2) / 2, y, x2, y)
    width = draw.textlength(text, font=FONT)
    draw.rectangle(((x1 + x2 - width) / 2 - 2, y - 7, (x1 + x2 + width) / 2 + 2, y + 7), fill=BACK)
    draw.text(((x1 + x2 - width) / 2, y - 7), text, fill=LINE, font=FONT)


def motor(draw, left, top, length, moving_stator, slider_left, slider_length, reversed_notch):
    """A stator (a box) with its slider (a rod through it); the notch marks the slider's front."""
    stator_colour, slider_colour = (MOVING, FIXED) if moving_stator else (FIXED, MOVING)
    draw.rectangle((slider_left, top + 10, slider_left + slider_length, top + 20),
                   fill=slider_colour, outline=LINE)
    draw.rectangle((left, top, left + length, top + 30), fill=stator_colour, outline=LINE)
    notch = slider_left + slider_length - 8 if reversed_notch else slider_left + 8
    draw.polygon(((notch - 4, top + 10), (notch + 4, top + 10), (notch, top + 16)), fill=LINE)


def slider_direction(name, reversed_notch):
    image, draw = new(300, 110)
    draw.rectangle((90, 30, 210, 70), fill=FIXED, outline=LINE)
    draw.rectangle((10, 45, 290, 55), fill=MOVING, outline=LINE)
    notch = 282 if reversed_notch else 18
    draw.polygon(((notch - 5, 45), (notch + 5, 45), (notch, 52)), fill=LINE)
    arrow(draw, 200, 10, 280, 10)  # force, as the notch's side tells
    arrow(draw, 200, 100, 280, 100)  # stroke
    draw.text((120, 4), "+F", fill=LINE, font=FONT)
    draw.text((120, 92), "+s", fill=LINE, font=FONT)
    save(image, name)


def signals(name, width, height, kind):
    image, draw = new(width, height)
    rows = ["A", "B"] + (["Z"] if kind == "ABZ" else [])
    pitch = (height - 10) / len(rows)
    for row, label in enumerate(rows):
        middle = 5 + pitch * (row + 0.5)
        amplitude = pitch * 0.3
        draw.text((3, middle - 7), label, fill=LINE, font=FONT)
        points = []
        for x in range(20, width - 5):
            phase = (x - 20) / (width - 25) * 4 * math.pi - (math.pi / 2 if row == 1 else 0)
            if kind == "SinCos":
                level = math.sin(phase)
            elif label == "Z":
                level = 1 if abs(x - width / 2) < 4 else -1
            else:
                level = 1 if math.sin(phase) >= 0 else -1
            points.append((x, middle - amplitude * level))
        draw.line(points, fill=SIGNAL, width=1)
    save(image, name)


def orientation(name, degrees, moving_stator):
    image, draw = new(220, 110)
    angle = math.radians(degrees)
    centre = (110, 55)

    def turned(x, y):  # about the centre, counter-clockwise for positive degrees
        return (centre[0] + x * math.cos(angle) + y * math.sin(angle),
                centre[1] - x * math.sin(angle) + y * math.cos(angle))

    def box(x1, y1, x2, y2, fill):
        draw.polygon([turned(x1, y1), turned(x2, y1), turned(x2, y2), turned(x1, y2)], fill=fill,
                     outline=LINE)

    stator_colour, slider_colour = (MOVING, FIXED) if moving_stator else (FIXED, MOVING)
    box(-48, -5, 48, 5, slider_colour)
    box(-22, -12, 22, 12, stator_colour)
    # The fixed part is mounted: hatches on its far side.
    mounts = ([range(-20, 21, 8)] if not moving_stator
              else [range(-46, -25, 8), range(26, 47, 8)])
    depth = -12 if not moving_stator else -5
    for xs in mounts:
        for x in xs:
            draw.line((turned(x, depth), turned(x + 5, depth - 6)), fill=LINE)
    arrow(draw, 16, 8, 16, 30)  # gravity
    draw.text((22, 6), "g", fill=LINE, font=FONT)
    draw.text((4, 94), "%+d°" % degrees if degrees else "0°", fill=LINE, font=FONT)
    save(image, name)


def home_position(name, moving_stator, reversed_notch):
    image, draw = new(520, 140)
    for x in (20, 494):  # the mechanical end stops
        draw.rectangle((x, 20, x + 6, 90), fill=LINE)
    motor(draw, 190, 40, 140, moving_stator, 120, 280, reversed_notch)
    dimension(draw, 26, 120 if not moving_stator else 190, 110, "A")
    dimension(draw, 400 if not moving_stator else 330, 494, 110, "B")
    save(image, name)


def reference_system(name, moving_stator, reversed_notch):
    image, draw = new(520, 80)
    motor(draw, 180, 8, 160, moving_stator, 100, 320, reversed_notch)
    zero = 100 if not reversed_notch else 420
    draw.line((zero, 4, zero, 76), fill=SIGNAL)
    arrow(draw, zero, 62, zero + (60 if not reversed_notch else -60), 62, fill=SIGNAL)
    draw.text((zero + (4 if not reversed_notch else -30), 64), "+s", fill=SIGNAL, font=FONT)
    save(image, name)


# The homing modes: the search's direction and the signals it looks for, drawn at the heights of
# the connector labels beside the picture.
HOME_MODES = {
    1: ("-", []), 2: ("+", []), 3: ("-", ["switch"]), 4: ("+", ["switch"]), 5: ("-", ["switch"]),
    6: ("+", ["switch", "switch"]), 7: ("-", ["switch", "switch"]), 8: ("-", ["index"]),
    9: ("+", ["index"]), 10: ("+", ["switch", "index"]), 11: ("-", ["index", "switch"]),
    12: ("-", ["index"]), 13: ("+", ["index"]), 14: ("+", ["switch"]), 15: ("-", ["switch"]),
}


def home_mode(mode):
    direction, references = HOME_MODES[mode]
    image, draw = new(400, 140)
    draw.line((20, 110, 380, 110), fill=LINE)
    for x in (20, 374):
        draw.rectangle((x, 90, x + 6, 120), fill=LINE)
    start = 200
    end = 40 if direction == "-" else 360
    arrow(draw, start, 100, end, 100, fill=MOVING)
    draw.ellipse((start - 4, 96, start + 4, 104), fill=MOVING)
    if not references:
        draw.text((end - 20 if direction == "+" else end, 80), "stop", fill=LINE, font=FONT)
    for row, kind in enumerate(references):
        y = 20 + 30 * row
        edge = 130 if direction == "-" else 270
        if kind == "index":
            points = [(20, y), (edge - 3, y), (edge - 3, y - 10), (edge + 3, y - 10), (edge + 3, y),
                      (399, y)]
        else:
            points = ([(20, y - 10), (edge, y - 10), (edge, y), (399, y)] if direction == "-"
                      else [(20, y), (edge, y), (edge, y - 10), (399, y - 10)])
        draw.line(points, fill=SIGNAL)
        draw.line((edge, y + 4, edge, 110), fill=SIGNAL)
    draw.text((4, 124), "mode %d" % mode, fill=LINE, font=FONT)
    save(image, "HomeMode%dImg" % mode)


def main():
    os.makedirs(OUT, exist_ok=True)
    slider_direction("ImageRegular", False)
    slider_direction("ImageReversed", True)
    for kind, suffix in (("SinCos", "SineCosineImg"), ("AB", "ABEncImg"), ("ABZ", "ABZEncImg")):
        signals(suffix, 200, 100, kind)
    for kind in ("SinCos", "AB", "ABZ"):
        signals("FBOnX12%sImg" % kind, 150, 90, kind)
    for degrees in (-90, -70, -45, -20, 0, 20, 45, 70, 90):
        bin_name = ("N%d" % -degrees) if degrees < 0 else str(degrees)
        orientation("OrientMovSlid%sImg" % bin_name, degrees, False)
        orientation("OrientMovStat%sImg" % bin_name, degrees, True)
    for part, stator in (("Slider", False), ("Stat", True)):
        for way, notch in (("Regular", False), ("Reversed", True)):
            home_position("HomePosMov%s%sImg" % (part, way), stator, notch)
    for point in ("HP", "IP"):
        for part, stator in (("Stat", True), ("Slid", False)):
            for way, notch in (("Reg", False), ("Rev", True)):
                reference_system("%sRefSysMov%s%sImg" % (point, part, way), stator, notch)
    for mode in HOME_MODES:
        home_mode(mode)


if __name__ == "__main__":
    main()
