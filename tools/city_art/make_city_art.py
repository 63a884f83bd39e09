#!/usr/bin/env python3
"""Draws the city's pictures as SVG into resources/City/. Run it again after changing a shape:
   python3 tools/city_art/make_city_art.py
Sizes are in pixels at 100 to a world unit, the scale the town is laid out in."""
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), '..', '..', 'resources', 'City')
OUTLINE = '#3b2a1a'


def svg(w, h, body, defs=''):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}"><defs>{defs}</defs>{body}</svg>\n')


def save(path, w, h, body, defs=''):
    full = os.path.join(ROOT, path + '.svg')
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        f.write(svg(w, h, body, defs))


def rect(x, y, w, h, fill, rx=0, stroke=OUTLINE, sw=4, extra=''):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ''
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}"{s} {extra}/>'


def circle(cx, cy, r, fill, stroke=OUTLINE, sw=4, extra=''):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ''
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{s} {extra}/>'


def poly(points, fill, stroke=OUTLINE, sw=4, extra=''):
    pts = ' '.join(f'{x},{y}' for x, y in points)
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ''
    return f'<polygon points="{pts}" fill="{fill}"{s} {extra}/>'


def path(d, fill, stroke=OUTLINE, sw=4, extra=''):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"' if stroke else ''
    return f'<path d="{d}" fill="{fill}"{s} {extra}/>'


def window(x, y, w, h):
    return (rect(x, y, w, h, '#bfe6ff', 6) +
            f'<line x1="{x + w / 2}" y1="{y}" x2="{x + w / 2}" y2="{y + h}" stroke="{OUTLINE}" stroke-width="3"/>' +
            f'<line x1="{x}" y1="{y + h / 2}" x2="{x + w}" y2="{y + h / 2}" stroke="{OUTLINE}" stroke-width="3"/>')


def clock_face(cx, cy, r, hour=10, minute=10):
    body = circle(cx, cy, r, '#fffdf4', sw=5)
    for i in range(12):
        a = math.radians(i * 30)
        x1, y1 = cx + math.sin(a) * r * 0.78, cy - math.cos(a) * r * 0.78
        x2, y2 = cx + math.sin(a) * r * 0.9, cy - math.cos(a) * r * 0.9
        body += f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{OUTLINE}" stroke-width="3"/>'
    ha = math.radians((hour % 12) * 30 + minute / 2)
    ma = math.radians(minute * 6)
    body += f'<line x1="{cx}" y1="{cy}" x2="{cx + math.sin(ha) * r * 0.5:.1f}" y2="{cy - math.cos(ha) * r * 0.5:.1f}" stroke="#d64545" stroke-width="6" stroke-linecap="round"/>'
    body += f'<line x1="{cx}" y1="{cy}" x2="{cx + math.sin(ma) * r * 0.75:.1f}" y2="{cy - math.cos(ma) * r * 0.75:.1f}" stroke="#2b5cad" stroke-width="4" stroke-linecap="round"/>'
    return body + circle(cx, cy, 5, OUTLINE, stroke=None)


# Each house: its size, its drawing and its windows (the windows also glow at night).
def house(name, w, h, parts, windows):
    body = ''.join(parts) + ''.join(window(*win) for win in windows)
    save(f'Items/{name}', w, h, body)
    glow_defs = '<filter id="g" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="6"/></filter>'
    glow = ''.join(rect(x - 4, y - 4, ww + 8, hh + 8, '#ffcf4d', 8, stroke=None, extra='filter="url(#g)" opacity="0.9"') +
                   rect(x, y, ww, hh, '#ffe58a', 6, stroke=None) for x, y, ww, hh in windows)
    save(f'Items/{name}_glow', w, h, glow, glow_defs)


def houses():
    house('House_00', 280, 240, [
        poly([(20, 120), (140, 16), (260, 120)], '#c0703a'),
        rect(40, 118, 200, 118, '#e9c38b'),
        rect(116, 160, 48, 76, '#8a5a33', 6),
        circle(154, 200, 4, '#ffd24d', sw=2)], [(58, 142, 42, 40), (180, 142, 42, 40)])
    house('House_01', 320, 320, [
        rect(226, 40, 34, 70, '#a9553b'),
        poly([(10, 150), (160, 30), (310, 150)], '#e0513f'),
        rect(34, 148, 252, 168, '#ffe08a'),
        rect(136, 220, 50, 96, '#7b4a2b', 8),
        rect(0, 300, 320, 16, '#7fc46a', stroke=None)], [(56, 182, 58, 54), (206, 182, 58, 54)])
    house('House_02', 340, 360, [
        poly([(14, 120), (170, 12), (326, 120)], '#3d5a99'),
        rect(34, 118, 272, 238, '#7cc1e8'),
        rect(145, 262, 52, 94, '#f2f2f2', 8),
        rect(20, 232, 300, 12, '#ffffff')], [(62, 146, 62, 58), (216, 146, 62, 58), (62, 270, 62, 58), (216, 270, 62, 58)])
    stripes = ''.join(rect(30 + i * 50, 130, 50, 46, '#ff7aa8' if i % 2 else '#ffffff', stroke=None) for i in range(6))
    house('House_03', 360, 340, [
        rect(30, 60, 300, 276, '#ffc4d6'),
        rect(20, 20, 320, 50, '#b5476b', 10),
        stripes, path('M30 176 Q55 196 80 176 Q105 196 130 176 Q155 196 180 176 Q205 196 230 176 Q255 196 280 176 Q305 196 330 176', 'none', sw=4),
        rect(30, 130, 300, 46, 'none'),
        rect(150, 240, 60, 96, '#8a5a33', 8),
        path('M140 90 q40 -30 80 0 q-40 16 -80 0z', '#e3a15a', sw=3)], [(52, 210, 74, 70), (234, 210, 74, 70)])
    house('House_04', 280, 440, [
        poly([(20, 96), (140, 10), (260, 96)], '#2f7d5b'),
        rect(36, 94, 208, 342, '#8fd6a4'),
        rect(114, 346, 52, 90, '#6b3f2a', 8)], [(62, 126, 56, 56), (162, 126, 56, 56), (62, 226, 56, 56), (162, 226, 56, 56), (62, 330, 40, 50), (178, 330, 40, 50)])
    house('House_05', 440, 400, [
        rect(20, 150, 400, 246, '#f6d28b'),
        poly([(0, 154), (220, 24), (440, 154)], '#c94f3d'),
        clock_face(220, 106, 42, 3, 0),
        rect(180, 290, 80, 106, '#5a8fd6', 8),
        rect(170, 258, 100, 20, '#ffffff', 4)], [(48, 190, 70, 62), (132, 190, 70, 62), (238, 190, 70, 62), (322, 190, 70, 62), (48, 300, 70, 62), (322, 300, 70, 62)])
    house('House_06', 300, 500, [
        rect(70, 150, 160, 346, '#d9d2c3'),
        poly([(50, 156), (150, 20), (250, 156)], '#6b5ca5'),
        rect(56, 150, 188, 20, '#8c7fc4', 4),
        clock_face(150, 220, 52, 9, 15),
        rect(122, 410, 56, 86, '#6b3f2a', 8)], [(120, 296, 60, 50), (120, 356, 60, 40)])
    crenel = lambda x, y, n, s: ''.join(rect(x + i * s * 2, y, s, 24, '#c8c4d8') for i in range(n))
    house('House_07', 500, 500, [
        crenel(20, 96, 3, 24), crenel(380, 96, 3, 24),
        rect(20, 118, 120, 378, '#c8c4d8'), rect(360, 118, 120, 378, '#c8c4d8'),
        crenel(150, 196, 5, 20),
        rect(140, 216, 220, 280, '#dedaea'),
        path('M80 96 L80 20 L126 38 L80 56', '#ff5a5a', sw=3), path('M420 96 L420 20 L466 38 L420 56', '#4da6ff', sw=3),
        path('M210 496 L210 400 Q250 350 290 400 L290 496 Z', '#7b4a2b'),
        rect(0, 486, 500, 14, '#7fc46a', stroke=None)], [(50, 160, 56, 70), (394, 160, 56, 70), (50, 300, 56, 70), (394, 300, 56, 70), (222, 256, 56, 66)])


def decos():
    save('Items/Deco_00', 180, 280, rect(76, 170, 28, 106, '#8a5a33', 6) +
         circle(90, 110, 80, '#5dbb63') + circle(54, 140, 44, '#4caf50') + circle(130, 136, 44, '#4caf50') +
         circle(70, 90, 10, '#ff6b6b', sw=2) + circle(118, 118, 10, '#ff6b6b', sw=2) + circle(96, 60, 10, '#ff6b6b', sw=2))
    flowers = ''
    for i, c in enumerate(['#ff6b9d', '#ffd24d', '#9b7bff', '#ff8a3d']):
        x = 22 + i * 32
        flowers += f'<line x1="{x}" y1="40" x2="{x}" y2="76" stroke="#2e7d32" stroke-width="5"/>'
        flowers += ''.join(circle(x + 10 * math.cos(a), 30 + 10 * math.sin(a), 8, c, sw=2) for a in [0, 1.57, 3.14, 4.71])
        flowers += circle(x, 30, 6, '#fff3b0', sw=2)
    save('Items/Deco_01', 140, 80, flowers)
    save('Items/Deco_02', 160, 90, rect(10, 20, 140, 18, '#c07a45', 6) + rect(10, 44, 140, 16, '#c07a45', 6) +
         rect(22, 60, 12, 28, '#555555', 3) + rect(126, 60, 12, 28, '#555555', 3))
    save('Items/Deco_03', 60, 240, rect(24, 60, 12, 176, '#3f4a5a', 4) + rect(14, 226, 32, 12, '#3f4a5a', 4) +
         poly([(8, 60), (52, 60), (44, 20), (16, 20)], '#ffe9a8') + rect(12, 10, 36, 12, '#3f4a5a', 4))
    save('Items/Deco_03_glow', 60, 240, circle(30, 40, 30, '#ffe27a', stroke=None, extra='opacity="0.7" filter="url(#g)"') +
         poly([(8, 60), (52, 60), (44, 20), (16, 20)], '#fff2b3', stroke=None),
         '<filter id="g" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="8"/></filter>')
    save('Items/Deco_04', 220, 160, path('M10 110 Q110 170 210 110 L200 150 Q110 170 20 150 Z', '#9fb8c9') +
         rect(96, 40, 28, 80, '#b8cbd8', 6) + path('M110 44 Q60 10 30 100', 'none', '#4fc3f7', 6) +
         path('M110 44 Q160 10 190 100', 'none', '#4fc3f7', 6) + circle(110, 38, 14, '#4fc3f7') +
         path('M16 112 Q110 150 204 112', '#74c7ec', sw=3))
    save('Items/Deco_05', 90, 180, path('M45 96 Q40 130 50 176', 'none', '#777777', 3) +
         f'<ellipse cx="45" cy="52" rx="38" ry="46" fill="#ff4d5e" stroke="{OUTLINE}" stroke-width="4"/>' +
         poly([(38, 98), (52, 98), (45, 90)], '#ff4d5e', sw=3) + f'<ellipse cx="32" cy="36" rx="8" ry="14" fill="#ffffff" opacity="0.6"/>')
    save('Items/Deco_06', 160, 220, path('M20 80 Q80 -40 140 80 Q130 120 104 150 L56 150 Q30 120 20 80 Z', '#ffb74d') +
         path('M80 10 Q50 80 62 150', 'none', '#e53935', 8) + path('M80 10 Q110 80 98 150', 'none', '#e53935', 8) +
         f'<line x1="60" y1="150" x2="62" y2="180" stroke="{OUTLINE}" stroke-width="3"/><line x1="100" y1="150" x2="98" y2="180" stroke="{OUTLINE}" stroke-width="3"/>' +
         rect(54, 178, 52, 36, '#a1673a', 6))
    save('Items/Deco_07', 200, 170, rect(20, 30, 14, 136, '#e53935', 4) + rect(70, 30, 14, 136, '#e53935', 4) +
         rect(14, 24, 76, 14, '#ffd24d', 4) + path('M84 40 Q140 60 190 160', 'none', '#4fc3f7', 16) +
         ''.join(f'<line x1="20" y1="{50 + i * 26}" x2="84" y2="{50 + i * 26}" stroke="{OUTLINE}" stroke-width="5"/>' for i in range(4)))


def person(name, w, h, skin, shirt, legs, hair, extra=''):
    body = (rect(w * 0.3, h * 0.72, w * 0.14, h * 0.26, legs, 4, sw=3) + rect(w * 0.56, h * 0.72, w * 0.14, h * 0.26, legs, 4, sw=3) +
            rect(w * 0.2, h * 0.38, w * 0.6, h * 0.38, shirt, 14, sw=3) +
            circle(w / 2, h * 0.24, w * 0.26, skin, sw=3) + hair +
            circle(w * 0.42, h * 0.23, 3, OUTLINE, stroke=None) + circle(w * 0.58, h * 0.23, 3, OUTLINE, stroke=None) +
            path(f'M{w * 0.42} {h * 0.29} Q{w / 2} {h * 0.33} {w * 0.58} {h * 0.29}', 'none', sw=2) + extra)
    save(f'Items/{name}', w, h, body)


def characters():
    person('Char_00', 80, 130, '#ffd7b5', '#ff7ab8', '#5b6ee1', path('M16 26 Q40 -6 64 26 L66 50 L58 30 Q40 20 22 30 L14 50 Z', '#8b4a2b', sw=2))
    person('Char_01', 80, 130, '#e8b48a', '#4da6ff', '#37474f', path('M18 24 Q40 0 62 24 Q40 14 18 24 Z', '#2b1d12', sw=2))
    person('Char_02', 80, 140, '#ffd7b5', '#8d9eab', '#5d4037', path('M18 22 Q40 4 62 22', 'none', '#dddddd', 6),
           f'<line x1="74" y1="70" x2="74" y2="138" stroke="{OUTLINE}" stroke-width="5"/>')
    save('Items/Char_03', 90, 80, f'<ellipse cx="42" cy="46" rx="30" ry="16" fill="#d9a066" stroke="{OUTLINE}" stroke-width="3"/>' +
         rect(18, 52, 8, 24, '#d9a066', 3, sw=3) + rect(56, 52, 8, 24, '#d9a066', 3, sw=3) +
         circle(72, 30, 16, '#d9a066', sw=3) + f'<ellipse cx="64" cy="24" rx="6" ry="12" fill="#8b5a2b"/>' +
         circle(78, 28, 3, OUTLINE, stroke=None) + circle(88, 34, 4, OUTLINE, stroke=None) + path('M12 40 Q0 26 6 18', 'none', '#d9a066', 6))
    save('Items/Char_04', 80, 70, f'<ellipse cx="36" cy="44" rx="24" ry="14" fill="#9e9e9e" stroke="{OUTLINE}" stroke-width="3"/>' +
         rect(18, 50, 7, 18, '#9e9e9e', 3, sw=3) + rect(46, 50, 7, 18, '#9e9e9e', 3, sw=3) +
         circle(60, 26, 14, '#9e9e9e', sw=3) + poly([(50, 16), (52, 2), (60, 12)], '#9e9e9e', sw=3) + poly([(64, 12), (70, 2), (72, 16)], '#9e9e9e', sw=3) +
         circle(56, 26, 2.5, OUTLINE, stroke=None) + circle(66, 26, 2.5, OUTLINE, stroke=None) + path('M12 40 Q2 20 12 12', 'none', '#9e9e9e', 5))
    save('Items/Char_05', 80, 130, rect(26, 92, 10, 36, '#90a4ae', 3, sw=3) + rect(44, 92, 10, 36, '#90a4ae', 3, sw=3) +
         rect(14, 52, 52, 44, '#b0bec5', 8, sw=3) + circle(40, 74, 8, '#ff5252', sw=2) +
         rect(18, 12, 44, 38, '#cfd8dc', 8, sw=3) + circle(31, 30, 5, '#40c4ff', sw=2) + circle(49, 30, 5, '#40c4ff', sw=2) +
         f'<line x1="40" y1="12" x2="40" y2="2" stroke="{OUTLINE}" stroke-width="3"/>' + circle(40, 2, 3, '#ff5252', sw=1))


def car(name, w, h, colour, top, extra=''):
    body = (path(f'M8 {h * 0.8} L8 {h * 0.5} Q10 {h * 0.38} {w * 0.22} {h * 0.36} L{w * 0.3} {h * 0.08} L{w * 0.7} {h * 0.08} L{w * 0.8} {h * 0.36} Q{w - 8} {h * 0.4} {w - 8} {h * 0.55} L{w - 8} {h * 0.8} Z', colour) +
            path(f'M{w * 0.33} {h * 0.16} L{w * 0.48} {h * 0.16} L{w * 0.48} {h * 0.36} L{w * 0.27} {h * 0.36} Z', '#bfe6ff', sw=3) +
            path(f'M{w * 0.53} {h * 0.16} L{w * 0.67} {h * 0.16} L{w * 0.74} {h * 0.36} L{w * 0.53} {h * 0.36} Z', '#bfe6ff', sw=3) +
            rect(w - 22, h * 0.46, 14, 12, '#fff59d', 3, sw=2) + top + extra)
    save(f'Items/{name}', w, h, body)


def vehicles():
    car('Vehicle_00', 240, 120, '#e53935', '')
    car('Vehicle_01', 240, 120, '#ffd23f', rect(100, 0, 40, 12, '#222222', 3, sw=2),
        ''.join(rect(20 + i * 20, 70, 10, 10, '#222222' if i % 2 else '#ffffff', stroke=None) for i in range(10)))
    save('Items/Vehicle_02', 380, 160, rect(8, 14, 364, 112, '#ff9f1c', 18) + rect(8, 96, 364, 14, '#ffffff', stroke=None) +
         ''.join(rect(24 + i * 66, 30, 54, 44, '#bfe6ff', 6, sw=3) for i in range(5)) + rect(350, 84, 16, 14, '#fff59d', 3, sw=2))
    save('Items/Vehicle_03', 280, 150, rect(8, 20, 200, 106, '#f8bbd0', 14) + path('M208 50 L250 50 Q272 60 272 90 L272 126 L208 126 Z', '#f48fb1') +
         rect(220, 58, 36, 30, '#bfe6ff', 5, sw=3) + rect(30, 44, 150, 44, '#ffffff', 8, sw=3) +
         circle(100, 10, 14, '#fff3e0', sw=3) + poly([(90, 18), (110, 18), (100, 40)], '#d7a15a', sw=3) +
         ''.join(circle(60 + i * 40, 66, 9, c, sw=2) for i, c in enumerate(['#ff8a80', '#80d8ff', '#ccff90'])))
    save('Items/Vehicle_04', 360, 160, rect(8, 40, 250, 86, '#d32f2f', 10) + path('M258 30 L320 30 Q352 40 352 80 L352 126 L258 126 Z', '#e53935') +
         rect(272, 44, 54, 36, '#bfe6ff', 6, sw=3) + rect(20, 20, 220, 14, '#cfd8dc', 4, sw=3) +
         ''.join(f'<line x1="{30 + i * 30}" y1="20" x2="{30 + i * 30}" y2="34" stroke="{OUTLINE}" stroke-width="3"/>' for i in range(8)) +
         rect(290, 18, 24, 12, '#40c4ff', 4, sw=2) + rect(30, 60, 200, 12, '#ffd23f', stroke=None))
    save('Items/Vehicle_05', 160, 110, path('M30 80 L70 80 L96 40 L120 40', 'none', '#7e57c2', 10) +
         rect(40, 62, 70, 20, '#9575cd', 8, sw=3) + f'<line x1="120" y1="40" x2="126" y2="12" stroke="{OUTLINE}" stroke-width="6"/>' +
         rect(112, 6, 30, 10, '#333333', 4, sw=2))
    save('Items/wheel', 50, 50, circle(25, 25, 22, '#333333', sw=3) + circle(25, 25, 9, '#cfd8dc', sw=2) +
         f'<line x1="25" y1="6" x2="25" y2="44" stroke="#cfd8dc" stroke-width="3"/>')
    save('Items/shadow', 100, 24, '<ellipse cx="50" cy="12" rx="48" ry="10" fill="#000000" opacity="0.22"/>')


def gradient(name, stops):
    s = ''.join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">{s}</linearGradient>'


def scene():
    # The skies and tints are drawn at a quarter of their size and scaled up four times in the
    # scene: smooth gradients lose nothing, and the town starts much faster.
    W, H = 650, 256
    save('Scene/sky_day', W, H, rect(0, 0, W, H, 'url(#s)', stroke=None) + circle(538, 42, 20, '#fff176', stroke=None),
         gradient('s', [(0, '#58b7f0', 1), (0.7, '#bfe8ff', 1), (1, '#e6f7ff', 1)]))
    save('Scene/sky_evening', W, H, rect(0, 0, W, H, 'url(#s)', stroke=None) + circle(538, 160, 28, '#ff9e5e', stroke=None, extra='opacity="0.9"'),
         gradient('s', [(0, '#5b4b9a', 1), (0.5, '#f08a7a', 1), (1, '#ffc36b', 1)]))
    stars = ''.join(circle((i * 397 % 2600) / 4, ((i * 211) % 520 + 20) / 4, (3 + (i % 3)) / 3.2, '#fffbe0', stroke=None) for i in range(90))
    save('Scene/sky_night', W, H, rect(0, 0, W, H, 'url(#s)', stroke=None) + stars +
         circle(150, 45, 18, '#fff8d6', stroke=None) + circle(158, 40, 16, '#1a2552', stroke=None),
         gradient('s', [(0, '#0b1030', 1), (0.7, '#1a2552', 1), (1, '#2d3a6e', 1)]))
    save('Scene/tint_evening', W, H, rect(0, 0, W, H, 'url(#t)', stroke=None),
         gradient('t', [(0, '#ff7a3d', 0.12), (1, '#ff5a2a', 0.3)]))
    save('Scene/tint_night', W, H, rect(0, 0, W, H, 'url(#t)', stroke=None),
         gradient('t', [(0, '#0a1446', 0.35), (1, '#060c30', 0.6)]))
    # Tiles 20 units wide that meet seamlessly.
    save('Scene/hills', 2000, 400, path('M0 200 Q250 40 500 160 T1000 150 T1500 170 T2000 200 L2000 400 L0 400 Z', '#9ed98b', stroke=None) +
         path('M0 280 Q300 170 650 260 T1300 250 T2000 280 L2000 400 L0 400 Z', '#7cc46a', stroke=None))
    dashes = ''.join(rect(40 + i * 200, 226, 110, 12, '#fff6c9', 4, stroke=None) for i in range(10))
    save('Scene/street', 2000, 340, rect(0, 0, 2000, 40, '#8fd07a', stroke=None) + rect(0, 34, 2000, 96, '#e8dcc4', stroke=None) +
         ''.join(f'<line x1="{i * 100}" y1="34" x2="{i * 100}" y2="130" stroke="#cfbf9f" stroke-width="4"/>' for i in range(21)) +
         rect(0, 126, 2000, 16, '#b8a88a', stroke=None) + rect(0, 142, 2000, 176, '#5d6470', stroke=None) + dashes +
         rect(0, 318, 2000, 22, '#7cc46a', stroke=None))
    for i, (w, h) in enumerate([(300, 140), (360, 150), (240, 110)]):
        save(f'Scene/cloud_{i}', w, h, path(f'M30 {h - 20} Q0 {h - 60} 50 {h - 70} Q60 10 {w / 2} 30 Q{w - 60} 0 {w - 50} {h - 70} Q{w} {h - 60} {w - 30} {h - 20} Z', '#ffffff', stroke='#d9eefa', sw=5))
    for name, c in [('red', '#ff5252'), ('gold', '#ffd740'), ('blue', '#40c4ff'), ('pink', '#ff80ab'), ('green', '#69f0ae')]:
        save(f'Scene/spark_{name}', 24, 24, circle(12, 12, 11, c, stroke=None, extra='opacity="0.45"') + circle(12, 12, 6, '#ffffff', stroke=None) + circle(12, 12, 4, c, stroke=None))


DIGITS = {  # seven segments: a b c d e f g
    0: 'abcdef', 1: 'bc', 2: 'abdeg', 3: 'abcdg', 4: 'bcfg', 5: 'acdfg', 6: 'acdefg', 7: 'abc', 8: 'abcdefg', 9: 'abcdfg'}


def digit(n):
    seg = {'a': (4, 2, 16, 5), 'b': (17, 4, 5, 14), 'c': (17, 18, 5, 14), 'd': (4, 29, 16, 5),
           'e': (2, 18, 5, 14), 'f': (2, 4, 5, 14), 'g': (4, 15.5, 16, 5)}
    return ''.join(rect(*seg[s], '#7a4a00', 2, stroke=None) for s in DIGITS[n])


def ui():
    save('UI/price_bubble', 150, 60, rect(4, 4, 142, 52, '#fff3c4', 26, '#c79100', 4) + circle(24, 30, 14, '#ffd23f', '#c79100', 3))
    for n in range(10):
        save(f'UI/digit_{n}', 24, 36, digit(n))
    save('UI/confirm', 90, 90, circle(45, 45, 40, '#43c463', '#1e7a36', 5) + path('M24 46 L40 62 L68 30', 'none', '#ffffff', 10))
    save('UI/cancel', 90, 90, circle(45, 45, 40, '#ef5350', '#a12622', 5) + path('M30 30 L60 60 M60 30 L30 60', 'none', '#ffffff', 10))
    save('UI/pill', 300, 104, rect(4, 4, 292, 96, '#fffaf0', 48, '#e0b44c', 5))
    star = [(42 + (18 if i % 2 == 0 else 8) * math.sin(math.radians(i * 36)),
             43 - (18 if i % 2 == 0 else 8) * math.cos(math.radians(i * 36))) for i in range(10)]
    save('UI/coin', 84, 84, circle(42, 42, 38, '#ffd23f', '#c79100', 5) + circle(42, 42, 28, 'none', '#e6a800', 4) +
         poly(star, '#fff1a8', '#c79100', 3))
    save('UI/coin_empty', 150, 150, circle(75, 75, 66, '#eeeeee', '#9e9e9e', 6) +
         path('M45 75 L105 75', 'none', '#9e9e9e', 10))
    save('UI/clock', 84, 84, clock_face(42, 42, 36, 10, 10))
    save('UI/home_button', 150, 150, circle(75, 75, 68, '#ffb74d', '#e07b00', 6) +
         poly([(38, 76), (75, 42), (112, 76)], '#ffffff', '#ffffff', 4) + rect(50, 74, 50, 40, '#ffffff', 4, stroke=None) + rect(68, 88, 16, 26, '#ffb74d', 3, stroke=None))
    save('UI/shop_button', 200, 200, circle(100, 100, 92, '#4fc3f7', '#0277bd', 7) +
         rect(50, 92, 100, 60, '#ffffff', 8, '#0277bd', 5) +
         ''.join(path(f'M{44 + i * 28} 92 L{50 + i * 28} 60 L{72 + i * 28} 60 L{72 + i * 28} 92 Q{58 + i * 28} 106 {44 + i * 28} 92 Z', '#ff5a7a' if i % 2 == 0 else '#ffffff', '#0277bd', 4) for i in range(4)) +
         rect(86, 112, 28, 40, '#ffd23f', 4, '#0277bd', 4))
    towns = ''.join(rect(30 + i * 58, 70 - (i % 3) * 12, 36, 30 + (i % 3) * 12, c, 3, stroke=None)
                    for i, c in enumerate(['#e0513f', '#7cc1e8', '#ffc4d6', '#8fd6a4', '#f6d28b', '#d9d2c3', '#c8c4d8'] * 2))
    save('UI/minimap', 900, 120, rect(4, 4, 892, 112, '#d8f0ff', 24, '#2b5cad', 5) + rect(10, 92, 880, 18, '#8fd07a', 8, stroke=None) + towns)
    save('UI/minimap_frame', 150, 136, rect(5, 5, 140, 126, '#ffffff', 18, '#ff7043', 8, extra='fill-opacity="0.25"'))
    save('UI/card', 270, 400, rect(5, 5, 260, 390, '#ffffff', 30, '#8fb8e8', 6) + rect(16, 16, 238, 250, '#e9f6ff', 22, stroke=None) +
         rect(16, 300, 238, 84, '#ffb74d', 22, stroke=None))
    save('UI/card_highlight', 270, 400, rect(5, 5, 260, 390, '#fff59d', 30, '#ffd23f', 10, extra='fill-opacity="0.35"'))
    save('UI/card_ground', 200, 30, '<ellipse cx="100" cy="15" rx="96" ry="12" fill="#b9dfc0"/>')
    save('UI/card_sold', 270, 400, rect(5, 5, 260, 390, '#ffffff', 30, stroke=None, extra='fill-opacity="0.55"') +
         circle(200, 70, 46, '#43c463', '#1e7a36', 5) + path('M178 70 L194 86 L222 54', 'none', '#ffffff', 9))
    save('UI/tab_on', 330, 120, rect(5, 5, 320, 110, '#ffffff', 40, '#2b5cad', 6))
    save('UI/tab_off', 330, 120, rect(5, 5, 320, 110, '#cfe3f7', 40, '#7f9cc7', 5))
    save('UI/tab_house', 80, 80, poly([(6, 40), (40, 8), (74, 40)], '#e0513f', sw=3) + rect(16, 38, 48, 36, '#ffe08a', sw=3) + rect(34, 50, 14, 24, '#7b4a2b', sw=2))
    save('UI/tab_deco', 80, 80, rect(34, 50, 12, 28, '#8a5a33', sw=3) + circle(40, 34, 28, '#5dbb63', sw=3) + circle(30, 28, 5, '#ff6b6b', sw=2) + circle(50, 40, 5, '#ff6b6b', sw=2))
    save('UI/tab_char', 80, 80, circle(40, 26, 18, '#ffd7b5', sw=3) + rect(20, 44, 40, 32, '#ff7ab8', 12, sw=3))
    save('UI/tab_vehicle', 80, 80, rect(6, 30, 68, 30, '#e53935', 10, sw=3) + circle(22, 62, 9, '#333333', sw=3) + circle(58, 62, 9, '#333333', sw=3) + rect(20, 18, 36, 16, '#bfe6ff', 5, sw=3))
    save('UI/shop_board', 1720, 900, rect(8, 8, 1704, 884, '#fff8e7', 60, '#e0a84c', 12) + rect(40, 180, 1640, 560, '#ffffff', 40, '#f0d9a8', 5))
    save('UI/close_button', 130, 130, circle(65, 65, 58, '#ef5350', '#a12622', 6) + path('M44 44 L86 86 M86 44 L44 86', 'none', '#ffffff', 12))
    save('UI/message_card', 900, 520, rect(8, 8, 884, 504, '#ffffff', 50, '#8fb8e8', 10))
    save('UI/ok_button', 300, 110, rect(5, 5, 290, 100, '#43c463', 50, '#1e7a36', 6))


def tutorial():
    face = circle(160, 170, 120, '#ffe9a8', '#c79100', 8) + clock_face(160, 170, 92, 10, 10)
    eyes = (circle(124, 150, 14, '#ffffff', sw=3) + circle(196, 150, 14, '#ffffff', sw=3) +
            circle(128, 152, 6, OUTLINE, stroke=None) + circle(200, 152, 6, OUTLINE, stroke=None) +
            path('M126 210 Q160 240 194 210', 'none', sw=5))
    legs = rect(110, 286, 24, 90, '#2b5cad', 10) + rect(186, 286, 24, 90, '#2b5cad', 10) + rect(96, 366, 50, 26, '#e53935', 12) + rect(176, 366, 50, 26, '#e53935', 12)
    save('Tutorial/guide', 320, 420, legs + face + eyes + circle(160, 40, 22, '#ffd23f', '#c79100', 5) + rect(70, 40, 44, 26, '#ffd23f', 10, '#c79100', 4) + rect(206, 40, 44, 26, '#ffd23f', 10, '#c79100', 4))
    save('Tutorial/guide_wave', 320, 420, path('M50 200 Q20 150 34 90', 'none', '#2b5cad', 16) + circle(36, 82, 20, '#ffffff', sw=4))
    save('Tutorial/guide_point', 320, 420, path('M270 200 Q300 180 312 140', 'none', '#2b5cad', 16) + circle(312, 132, 18, '#ffffff', sw=4))
    hand = ('M60 140 L60 60 Q60 44 74 44 Q88 44 88 60 L88 96 Q100 86 112 96 Q124 88 134 100 Q146 94 154 108 L154 150 '
            'Q150 190 116 196 L86 196 Q64 190 52 164 L30 126 Q24 110 40 108 Q50 108 60 140 Z')
    save('Tutorial/hand_point', 180, 200, path(hand, '#ffffff', OUTLINE, 6))
    save('Tutorial/hand_tap', 180, 200, circle(74, 40, 30, 'none', '#ff7043', 6) + path(hand, '#ffffff', OUTLINE, 6))
    save('Tutorial/hand_press', 180, 200, path(hand, '#ffffff', OUTLINE, 6))
    save('Tutorial/ring_small', 90, 90, circle(45, 45, 38, 'none', '#ff7043', 8))
    save('Tutorial/ring_big', 150, 150, circle(75, 75, 66, 'none', '#ffab91', 8))
    save('Tutorial/bubble', 980, 260, path('M40 10 L940 10 Q970 10 970 40 L970 220 Q970 250 940 250 L110 250 L40 256 L70 250 Q10 250 10 220 L10 40 Q10 10 40 10 Z', '#ffffff', '#2b5cad', 8))
    for name, w, h, rx in [('frame_wide', 1040, 320, 60), ('frame_round', 260, 260, 130), ('frame_card', 320, 450, 40)]:
        # Solid rings: the rasteriser draws dashed rounded rectangles with stray fills.
        save(f'Tutorial/{name}', w, h, rect(10, 10, w - 20, h - 20, 'none', rx, '#ffe680', 16) +
             rect(10, 10, w - 20, h - 20, 'none', rx, '#ffb300', 6))


if __name__ == '__main__':
    houses()
    decos()
    characters()
    vehicles()
    scene()
    ui()
    tutorial()
