#pragma once
// Paints a laid-out page; the painter's transformation maps page units to
// the device (the screen at some zoom, a PDF file, a printer).
class QPainter;
struct Page;

void paintPage(QPainter& painter, const Page& page);
