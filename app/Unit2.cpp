// Unit2.cpp: the balloon's definition, its shaping and its placement rule.
#include "app/Unit2.h"

#include <cstdint>
#include <span>

#include "components/FormRgn.h"
#include "platform/vcl/Graphics.h"
#include "resources/Resources.h"

TForm2* Form2 = nullptr;

namespace {

void LoadPicture(vcl::TImage& image, std::span<const std::uint8_t> bmp) {
    image.Picture()->Bitmap()->LoadFromBmpBytes(bmp.data(), bmp.size());
}

// Where the balloon stands relative to the mascot window, and where a picture
// stands inside the balloon: wholly on its white interior.
constexpr int kBalloonOffsetX = -300;
constexpr int kBalloonOffsetY = -20;
constexpr int kPictureLeft = 10;
constexpr int kPictureTop = 10;

}  // namespace

void TForm2::ReadDefinition(vcl::TFormReader& Reader) {
    SetBounds(327, 192, Width(), Height());
    SetBorderStyle(vcl::bsNone);
    SetCaption("Zovovuru");
    SetClientWidth(277);
    SetClientHeight(71);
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

    FormRgn1 = Reader.Create<TFormRgn>("FormRgn1");
    FormRgn1->SetParent(this);
    FormRgn1->SetBounds(0, 0, 277, 71);
    FormRgn1->SetAlign(vcl::alClient);
    LoadPicture(*FormRgn1, res::BalloonBmp());

    Image1 = Reader.Create<vcl::TImage>("Image1");
    Image1->SetParent(this);
    Image1->SetBounds(24, 8, 180, 51);
    Image1->SetAutoSize(true);
    LoadPicture(*Image1, res::AboutBmp());
    Image1->SetVisible(false);

    Image2 = Reader.Create<vcl::TImage>("Image2");
    Image2->SetParent(this);
    Image2->SetBounds(168, 24, 101, 31);
    Image2->SetAutoSize(true);
    LoadPicture(*Image2, res::AssentBmp());
    Image2->SetVisible(false);
}

void TForm2::FormCreate(vcl::TObject* Sender) {
    (void)Sender;
    FormRgn1->SetTransparentColor(static_cast<vcl::TColor>(FormRgn1->Picture()->Bitmap()->Canvas()->Pixels(0, 0)));
    FormRgn1->BuildRegion();
    FormRgn1->ApplyRegion();
}

void TForm2::ShowBalloon(int mascotLeft, int mascotTop) {
    SetLeft(mascotLeft + kBalloonOffsetX);
    SetTop(mascotTop + kBalloonOffsetY);
    Show();
}

void TForm2::ShowPicture(vcl::TImage* Picture) {
    Picture->SetLeft(kPictureLeft);
    Picture->SetTop(kPictureTop);
    Picture->SetVisible(true);
}
