// drawing.h: everything the diagram programs use of the graphics screen.
//
// The screen is 640x480 pixels in 16 colours, (0, 0) the top-left pixel:
// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8 dark grey, 9 light blue, 10 light green, 11 light cyan, 12 light red,
// 13 light magenta, 14 yellow, 15 white. Console text written in graphics
// mode shows on it too, from the top-left corner. OSDEMO_SCREEN picks where
// it is shown (docs/diagrams.md); when graphics cannot start, the first
// drawing or colour call ends the program with status 255.
#pragma once

// graphics.cpp: the mode
// Graphics mode: the screen cleared to colour 0, drawing colour 15, solid fill
// in colour 15. "driver" 0 asks for detection; the directory is not used.
void initgraph(int& driver, int& mode, const char* directory);
void closegraph();   // back to the text screen
void cleardevice();  // the whole screen to the background colour, console text included

// graphics.cpp: colours
void setbkcolor(int colour);                 // the whole background, already drawn or not
void setcolor(int colour);                   // of later lines, outlines and text
void setfillstyle(int pattern, int colour);  // of later bars; pattern 0 fills with the background

// graphics.cpp: shapes, corners included; later drawing covers earlier
void bar(int left, int top, int right, int bottom);  // filled, no outline
void rectangle(int left, int top, int right, int bottom);
void line(int x1, int y1, int x2, int y2);
void circle(int x, int y, int radius);
void outtextxy(int x, int y, const char* text);  // 8x8 letters, top-left corner at (x, y)
