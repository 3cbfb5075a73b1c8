#pragma once

// The painting of every control kind on its manager's canvas. Each control's Paint
// override calls its function here; a manager without a canvas (the designer's) makes
// them do nothing. Containers paint their children themselves after this.

namespace nuvek {

class TCustomAForm;
class TCustomALabel;
class TCustomAButton;
class TCustomAEditBox;
class TCustomACheckControl;
class TCustomAProgressBar;
class TCustomATrackBar;
class TCustomAListBox;
class TCustomAImage;

void PaintForm(const TCustomAForm& Form);
void PaintLabel(const TCustomALabel& Label);
void PaintButton(const TCustomAButton& Button);
// Also stores the horizontal scroll the text was drawn with (FVirtualPosition).
void PaintEditBox(TCustomAEditBox& Box);
// Check boxes and radio buttons; a radio button takes the image manager's fallback
// picture for every missing image and draws a dot instead of a check mark.
void PaintCheckControl(const TCustomACheckControl& Box);
void PaintProgressBar(const TCustomAProgressBar& Bar);
void PaintTrackBar(const TCustomATrackBar& Bar);
// Resets the scroll offset when every item fits.
void PaintListBox(TCustomAListBox& List);
void PaintImage(const TCustomAImage& Image);

// The edit box's text position under the absolute pointer X, measured with the same
// character widths and scroll as its painting. False (and Position unchanged) when the
// box has no font.
bool EditBoxPositionAt(const TCustomAEditBox& Box, float X, int& Position);

}  // namespace nuvek
