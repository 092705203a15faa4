// Unit2.cpp: the balloon's definition, its shaping and its placement rule.
#include "app/Unit2.h"

#include "app/DisplayScale.h"
#include "app/Unit1.h"
#include "app/WindowShape.h"

#include <cstdint>
#include <span>

#include "components/FormRgn.h"
#include "platform/vcl/Graphics.h"
#include "resources/Measures.h"
#include "resources/Resources.h"

// Builds the balloon window, cuts its outline from its own picture and keeps it at a fixed offset
// from the mascot. ReadDefinition takes the scale from Form1, lays out the components and binds
// FormCreate, which cuts the first region through Shape. A later ScaleTo reloads the pictures,
// resizes the window and cuts the region again. Picture sizes and offsets are written for 100
// percent and go through Px, so FScale has to be set before they are used.
TForm2* Form2 = nullptr;

namespace {

void LoadPicture(vcl::TImage& image, std::span<const std::uint8_t> bmp) {
    image.Picture()->Bitmap()->LoadFromBmpBytes(bmp.data(), bmp.size());
}

}  // namespace

int TForm2::Px(int value) const { return ScaleMeasure(value, FScale); }

void TForm2::ReadDefinition(vcl::TFormReader& Reader) {
    // The balloon's definition: its own values as they have always been and its
    // components in their order. Added: every pixel measure is that of 96 DPI
    // at the drawn scale (Px), and each picture is the one drawn for it.

    // Added, first of all: the scale, which the mascot window, made first, has read.
    FScale = Form1 != nullptr ? Form1->Scale() : 100;

    // The window. Its design position is replaced by the placement rule
    // before every showing.
    SetBounds(327, 192, Width(), Height());
    SetBorderStyle(vcl::bsNone);
    SetCaption("Zovovuru");
    SetClientWidth(Px(res::kBalloonWindow.width));
    SetClientHeight(Px(res::kBalloonWindow.height));
    SetColor(vcl::clBtnFace);
    vcl::TFont& font = *Font();
    font.Charset = vcl::SHIFTJIS_CHARSET;
    font.Color = vcl::clWindowText;
    font.Height = -12;
    font.Name = "ＭＳ Ｐゴシック";
    font.Style = 0;
    SetFormStyle(vcl::fsStayOnTop);
    const auto icon = res::ProgramIco();
    Icon()->LoadFromIcoBytes(icon.data(), icon.size());
    OnCreate = vcl::Bind(this, &TForm2::FormCreate);

    // The shaped picture: the balloon. Its transparent colour is not stored;
    // FormCreate reads it from the picture.
    FormRgn1 = Reader.Create<TFormRgn>("FormRgn1");
    FormRgn1->SetParent(this);
    FormRgn1->SetBounds(0, 0, Px(res::kBalloonWindow.width), Px(res::kBalloonWindow.height));
    FormRgn1->SetAlign(vcl::alClient);
    LoadPicture(*FormRgn1, res::PictureBmp(res::Picture::Balloon, FScale));

    // The about picture and the assent picture, hidden until shown at the
    // picture position (ShowPicture); their design positions are never seen.
    Image1 = Reader.Create<vcl::TImage>("Image1");
    Image1->SetParent(this);
    Image1->SetBounds(Px(24), Px(8), Px(res::kAboutPicture.width), Px(res::kAboutPicture.height));
    Image1->SetAutoSize(true);
    LoadPicture(*Image1, res::PictureBmp(res::Picture::About, FScale));
    Image1->SetVisible(false);

    Image2 = Reader.Create<vcl::TImage>("Image2");
    Image2->SetParent(this);
    Image2->SetBounds(Px(168), Px(24), Px(res::kAssentPicture.width), Px(res::kAssentPicture.height));
    Image2->SetAutoSize(true);
    LoadPicture(*Image2, res::PictureBmp(res::Picture::Assent, FScale));
    Image2->SetVisible(false);
}

void TForm2::LoadPictures() {
    LoadPicture(*FormRgn1, res::PictureBmp(res::Picture::Balloon, FScale));
    LoadPicture(*Image1, res::PictureBmp(res::Picture::About, FScale));
    LoadPicture(*Image2, res::PictureBmp(res::Picture::Assent, FScale));
}

void TForm2::ScaleTo(int scale) {
    if (scale == FScale) return;
    FScale = scale;
    LoadPictures();
    SetClientWidth(Px(res::kBalloonWindow.width));
    SetClientHeight(Px(res::kBalloonWindow.height));
    FormRgn1->SetBounds(0, 0, Px(res::kBalloonWindow.width), Px(res::kBalloonWindow.height));
    ShapeToPicture(*FormRgn1);
    for (vcl::TImage* picture : {Image1, Image2}) {
        if (picture->Visible()) ShowPicture(picture);
    }
}

void TForm2::FormCreate(vcl::TObject* Sender) {
    (void)Sender;
    ShapeToPicture(*FormRgn1);
}

void TForm2::PlaceBeside(int mascotLeft, int mascotTop) {
    SetLeft(mascotLeft + Px(res::kBalloonOffset.x));
    SetTop(mascotTop + Px(res::kBalloonOffset.y));
}

void TForm2::ShowBalloon(int mascotLeft, int mascotTop) {
    PlaceBeside(mascotLeft, mascotTop);
    Show();
}

void TForm2::ShowPicture(vcl::TImage* Picture) {
    Picture->SetLeft(Px(res::kPictureAt.x));
    Picture->SetTop(Px(res::kPictureAt.y));
    Picture->SetVisible(true);
}
