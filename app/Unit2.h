// Unit2.h: TForm2, the speech balloon beside the mascot, and the rule by which
// the watcher and the commands show it and its two pictures.
#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/Image.h"

class TFormRgn;

class TForm2 : public vcl::TForm {
public:
    explicit TForm2(vcl::TComponent* AOwner) : TForm(AOwner) {}

    TFormRgn* FormRgn1 = nullptr;
    vcl::TImage* Image1 = nullptr;  // the about picture
    vcl::TImage* Image2 = nullptr;  // the assent picture

    void FormCreate(vcl::TObject* Sender);

    // Shows the balloon to the left of a mascot window standing at (left, top),
    // in front of everything; a fixed offset, not kept inside the screen.
    void ShowBalloon(int mascotLeft, int mascotTop);
    // Moves the balloon to its place beside the mascot window, shown or not.
    void PlaceBeside(int mascotLeft, int mascotTop);
    // Takes the drawing, size and region of another drawn scale (percent);
    // the same scale changes nothing.
    void ScaleTo(int scale);
    int Scale() const { return FScale; }
    // Shows one of the two pictures at the balloon's picture position.
    void ShowPicture(vcl::TImage* Picture);
    // Hides the balloon (Form2 is not the main form, so closing hides it).
    void HideBalloon() { Close(); }

protected:
    void ReadDefinition(vcl::TFormReader& Reader) override;

private:
    int Px(int value) const;
    void LoadPictures();

    int FScale = 100;
};

extern TForm2* Form2;
