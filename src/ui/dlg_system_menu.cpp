// The system menu: world and local time, detail level, sound, music, chat switches, the two
// volume sliders, transparency, the guide map, the settings link and the logout and restart
// buttons.
#include <cstdio>
#include <cstring>
#include "core/game.h"
#include "core/settings.h"
#include "host/clock.h"
#include "host/local_time.h"
#include "platform/sound_buffer.h"
#include "platform/sound_effects.h"

namespace {

// Draws the menu from the current settings and changes them by mouse. Switches and buttons act in
// the click handler, while the volume sliders are followed in the draw, which is told whether the
// button is held. The settings link and the logout and restart buttons have their rectangles in
// both handlers, and these must match. Logout and restart only start or stop countdowns here, with
// -1 meaning not running.
constexpr int RAIN_LOOP_SOUND = 38;
constexpr int VOLUME_SLIDER_LEFT = 127;
constexpr COLORREF LABEL_COLOUR = RGB(45, 25, 25);
constexpr COLORREF ON_COLOUR = RGB(255, 255, 255);
constexpr COLORREF OFF_COLOUR = RGB(200, 200, 200);
constexpr COLORREF DISABLED_COLOUR = RGB(100, 100, 100);

struct WorldName {
    const char* code;
    const char* name;
};
const WorldName kWorldNames[] = {
    {"WS1", "VORHALL Server"}, {"WS2", "GLIMMERTON Server"}, {"WS3", "3rd Server"},   {"WS4", "4th Server"},
    {"WS5", "5th Server"},     {"WS6", "6th Server"},        {"WS7", "7th Server"},   {"WS8", "8th Server"},
    {"WS9", "9th Server"},     {"WS10", "10th Server"},      {"WS11", "11th Server"}, {"WS12", "12th Server"},
    {"WS13", "13th Server"},   {"WS14", "14th Server"},      {"WS15", "15th Server"}, {"WS16", "16th Server"},
};

// Inclusive on all four sides.
bool Inside(int cx, int cy, int x1, int y1, int x2, int y2) { return cx >= x1 && cx <= x2 && cy >= y1 && cy <= y2; }

// The volume a slider position gives, held to 0..100.
int SliderVolume(int cx) {
    // Position 127 gives 0, 177 gives 50 and 227 gives 100. The draggable area reaches 238, where
    // 111 is cut to 100.
    int v = cx - VOLUME_SLIDER_LEFT;
    return v < 0 ? 0 : v > 100 ? 100 : v;
}

// The shown name of a world code; none for an unknown code.
const char* WorldDisplayName(const char* code) {
    for (const WorldName& w : kWorldNames) {
        if (std::strcmp(code, w.code) == 0) return w.name;
    }
    return "";
}

}  // namespace

void CGame::DlgBoxDraw_SystemMenuDlg(int mouseX, int mouseY, int leftButton) {
    CDialogBox& box = dialogs[DLG_SYSTEM_MENU];
    const int x = box.x, y = box.y;
    const int cx = mouseX - x, cy = mouseY - y;
    DrawInterfaceSprite(60, x, y, 0, 0, transparentDialogs);
    DrawInterfaceSprite(70, x, y, 6, 0, transparentDialogs);

    // Drawn twice, one pixel apart, which makes the text look bold.
    auto label = [&](int lx, int ly, const char* text) {
        DrawUiText(x + lx, y + ly, text, LABEL_COLOUR);
        DrawUiText(x + lx + 1, y + ly, text, LABEL_COLOUR);
    };
    auto onOff = [&](int on, int onX, int offX, int ly) {
        if (on) DrawUiText(x + onX, y + ly, "On", ON_COLOUR);
        else DrawUiText(x + offX, y + ly, "Off", OFF_COLOUR);
    };

    // worldName may fill its array without a terminator, so a copy one byte longer is closed with
    // 0 before the lookup compares it.
    char world[sizeof worldName + 1];
    std::memcpy(world, worldName, sizeof worldName);
    world[sizeof worldName] = 0;
    label(23, 41, WorldDisplayName(world));

    label(23, 63, "Detail Level");
    const char* const levels[3] = {"Low", "Normal", "High"};
    const int levelX[3] = {121, 153, 205};
    for (int k = 0; k < 3; ++k) {
        DrawUiText(x + levelX[k], y + 63, levels[k], detailLevel == k ? ON_COLOUR : LABEL_COLOUR);
    }

    label(23, 84, "Sound");
    if (!soundAvailable) DrawUiText(x + 68, y + 85, "disabled", DISABLED_COLOUR);
    else onOff(soundEnabled, 85, 83, 85);
    label(123, 84, "Music");
    if (!soundAvailable) DrawUiText(x + 163, y + 85, "disabled", DISABLED_COLOUR);
    else onOff(musicEnabled, 180, 178, 85);
    label(23, 106, "Whisper");
    onOff(whispersOn, 85, 82, 106);
    label(123, 106, "Shout");
    onOff(publicChatOn, 180, 177, 106);

    label(23, 124, "Sound Volume");
    // One pixel per percent. The knob is drawn before the drag below is read, so it follows the
    // mouse one draw later.
    DrawInterfaceSprite(61, x + 130 + soundVolume, y + 129, 8, 0, 0);
    label(23, 141, "Music Volume");
    DrawInterfaceSprite(61, x + 130 + musicVolume, y + 145, 8, 0, 0);

    label(23, 158, "Dialog Box Transparency");
    onOff(transparentDialogs, 208, 207, 158);
    label(23, 180, "Guide Map");
    onOff(dialogEnabled[DLG_GUIDE_MAP], 99, 98, 180);

    const host::LocalTime now = host::GetLocalTime();
    char timeText[64];
    // The fields are not padded: 7 March at 09:05:02 reads 3:7:9:5:2.
    std::snprintf(timeText, sizeof timeText, "%d:%d:%d:%d:%d", now.month, now.day, now.hour, now.minute, now.second);
    label(23, 204, timeText);
    const bool linkHovered = Inside(cx, cy, 150, 202, 240, 218);
    DrawUiText(x + 152, y + 204, "Settings (F10)", linkHovered ? ON_COLOUR : RGB(120, 40, 30));

    const bool logoutHovered = Inside(cx, cy, 30, 225, 104, 245);
    // Frames 8 and 9 are for no logout running, 6 and 7 for one that is counting; the higher of
    // each pair is the hovered look.
    const int logoutFrame = logoutCountdown == -1 ? 8 : 6;
    DrawInterfaceSprite(71, x + 30, y + 225, logoutFrame + (logoutHovered ? 1 : 0), 0, transparentDialogs);
    if (hp < 1 && restartCountdown == -1) {
        const bool restartHovered = Inside(cx, cy, 154, 225, 228, 245);
        DrawInterfaceSprite(71, x + 154, y + 225, restartHovered ? 37 : 36, 0, transparentDialogs);
    }

    // A drag counts only while this dialog is on top, so one lying over it does not move the
    // sliders.
    if (!leftButton || GetTopDialog() != DLG_SYSTEM_MENU) {
        box.scrollGrab = 0;
        return;
    }
    if (cx < VOLUME_SLIDER_LEFT || cx > 238) return;
    // The bands 122 to 138 and 139 to 155 touch without overlapping, so each draw changes at most
    // one volume.
    if (cy >= 122 && cy <= 138) {
        soundVolume = static_cast<int8_t>(SliderVolume(cx));
        // This runs on each draw while the button is held, so the option is written only when the
        // value differs from the last one written.
        if (soundVolume != menuSoundVolumeWritten) {
            WriteVolumeOption("Efectos", soundVolume);
            menuSoundVolumeWritten = soundVolume;
        }
    } else if (cy >= 139 && cy <= 155) {
        musicVolume = static_cast<int8_t>(SliderVolume(cx));
        if (musicVolume != menuMusicVolumeWritten) {
            WriteVolumeOption("Musica", musicVolume);
            menuMusicVolumeWritten = musicVolume;
            // Music that is already playing has to be given the new level through Play. There is
            // no buffer after the music was switched off, hence the null test.
            if (soundAvailable && musicBuffer) {
                // Restarted where it stood, looping as the map's music does, at the new volume.
                musicBuffer->Stop(1);
                int32_t volume = PercentToAttenuation(musicVolume);
                // The attenuation is held to -10000..0, with 0 the loudest.
                if (volume > 0) volume = 0;
                if (volume < -10000) volume = -10000;
                musicBuffer->Play(1, 0, volume);
            }
        }
    }
}

void CGame::DlgBoxClick_SystemMenuDlg(int mouseX, int mouseY) {
    const CDialogBox& box = dialogs[DLG_SYSTEM_MENU];
    const int cx = mouseX - box.x, cy = mouseY - box.y;
    auto click = [this] { PlaySoundEffect('E', 14, 5, 0); };
    auto line = [this](const char* text) { PushEventLine(text, 10, 1); };

    // The level found is at once the stored value, the index into texts and the number the draw
    // compares to light a word. A click on the label itself leaves it at -1 and changes nothing.
    if (cy >= 63 && cy <= 74) {
        const char* const texts[3] = {"Detail Level : Low", "Detail Level : Medium", "Detail Level : High"};
        int level = -1;
        if (cx >= 120 && cx <= 150) level = 0;
        else if (cx >= 151 && cx <= 200) level = 1;
        else if (cx >= 201 && cx <= 234) level = 2;
        if (level >= 0) {
            detailLevel = static_cast<uint8_t>(level);
            line(texts[level]);
            click();
        }
    }
    if (soundAvailable && Inside(cx, cy, 24, 81, 115, 100)) {
        if (soundEnabled) {
            // Clearing soundEnabled does not end a sound already playing, so this loop is stopped
            // by hand.
            if (effectSounds[RAIN_LOOP_SOUND]) effectSounds[RAIN_LOOP_SOUND]->Stop();
            soundEnabled = 0;
            line("Sound Off");
        } else {
            soundEnabled = 1;
            line("Sound On");
        }
    }
    if (soundAvailable && Inside(cx, cy, 116, 81, 202, 100)) {
        if (musicEnabled) {
            musicEnabled = 0;
            line("Music Off");
            if (musicBuffer) {
                musicBuffer->Stop();
                delete musicBuffer;
                // The slider code and the next switch-off test this pointer, so it must not keep
                // the deleted address.
                musicBuffer = nullptr;
            }
        } else {
            musicEnabled = 1;
            line("Music On");
            PlayMapMusic();
        }
    }
    if (Inside(cx, cy, 23, 108, 108, 119)) {
        // Flipped first, so the line reports the new state; public chat below works the same way.
        whispersOn = whispersOn ? 0 : 1;
        line(whispersOn ? "Enable to listen to whispers." : "Unable to listen to whispers.");
    }
    if (Inside(cx, cy, 123, 108, 203, 119)) {
        publicChatOn = publicChatOn ? 0 : 1;
        line(publicChatOn ? "Enable to chat in public." : "Unable to chat in public.");
    }
    if (Inside(cx, cy, 28, 156, 235, 171)) transparentDialogs = transparentDialogs ? 0 : 1;
    if (Inside(cx, cy, 150, 202, 240, 218)) {
        // dialogEnabled decides between closing and opening, so one click area serves for both, as
        // with the guide map below.
        if (dialogEnabled[DLG_SETTINGS]) CloseDialog(DLG_SETTINGS);
        else OpenDialog(DLG_SETTINGS, 0, 0, 0, nullptr);
        click();
        return;
    }
    if (Inside(cx, cy, 28, 178, 127, 193)) {
        if (dialogEnabled[DLG_GUIDE_MAP]) CloseDialog(DLG_GUIDE_MAP);
        else OpenDialog(DLG_GUIDE_MAP, 0, 0, 0, nullptr);
    }
    // A forced logout locks both buttons below: its countdown cannot be stopped here and no
    // restart can begin.
    if (forcedLogout) return;
    if (Inside(cx, cy, 30, 225, 104, 245)) {
        // The first click starts the count at 11 and leaves the menu open; the next one puts it
        // back to -1 and closes the menu.
        if (logoutCountdown == -1) {
            logoutCountdown = 11;
        } else {
            logoutCountdown = -1;
            line("Logout count stopped.");
            CloseDialog(DLG_SYSTEM_MENU);
        }
        click();
    }
    // The conditions under which the button is drawn are tested again, so a click on its empty
    // place does nothing, and a running count is not set back to 5. The tick time is taken along
    // with the count, so that its first step can be timed from the click.
    if (hp <= 0 && restartCountdown == -1 && Inside(cx, cy, 154, 225, 228, 245)) {
        restartCountdown = 5;
        restartTickTime = host::timeGetTime();
        CloseDialog(DLG_SYSTEM_MENU);
        char text[64];
        std::snprintf(text, sizeof text, "Restarting game....%d", 5);
        line(text);
        click();
    }
}
