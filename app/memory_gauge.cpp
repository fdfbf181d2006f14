// The device image of the main window's program, and the memory gauge that
// shows its length.
#include "app/main_frame.h"

#include <algorithm>
#include <string>

#include <wx/gauge.h>
#include <wx/stattext.h>

#include "editor/control_description.h"
#include "programmer/device_image.h"
#include "window/window_fit.h"

void MainFrame::BuildDeviceImage(std::vector<uint8_t>& buffer) const
{
    EncodeDeviceImage(GetProgram(), buffer);
}

void MainFrame::RefreshMemoryGauge()
{
    std::vector<uint8_t> image;
    BuildDeviceImage(image);
    // An empty program shows an empty gauge, although its image has a frame.
    const size_t length = m_triggers.empty() ? 0 : image.size();
    const wxString before = m_memoryUseLabel->GetLabel();
    ShowMemoryUsage(length);
    TellMemoryUsageSince(before);
}

void MainFrame::TellMemoryUsageSince(const wxString& before)
{
    // Screen readers speak the gauge as a percentage, of its range, which
    // is a byte more than the device holds: an edit that changes the bytes
    // tells them.
    if (m_memoryUseLabel->GetLabel() == before)
        return;
    wxString told = m_memoryUseLabel->GetLabel();
    if (m_memoryOverLabel->IsShown())
        told << ", " << m_memoryOverLabel->GetLabel();
    TellChange(m_memoryGauge, told);
}

void MainFrame::ShowMemoryUsage(size_t imageLength)
{
    m_memoryGauge->SetValue(
        static_cast<int>(std::min(imageLength, static_cast<size_t>(m_memoryGauge->GetRange()))));
    const wxString use = wxString::Format("%zu of %zu bytes", imageLength, kDeviceMemorySize);
    SetAccessibleValueText(m_memoryGauge, use);
    if (m_memoryUseLabel->GetLabel() != use)
        m_memoryUseLabel->SetLabel(use);

    // A full gauge looks the same at 128 bytes as at 300: the line says how
    // much has to go.
    const bool over = imageLength > kDeviceMemorySize;
    const wxString text =
        over ? wxString::Format("%zu bytes over the device's %zu", imageLength - kDeviceMemorySize,
                                kDeviceMemorySize)
             : wxString();
    if (m_memoryOverLabel->GetLabel() == text)
        return;
    m_memoryOverLabel->SetLabel(text);
    if (over)
        m_memoryOverLabel->SetForegroundColour(ErrorColour(m_memoryOverLabel));
    m_memoryOverLabel->Show(over);
    Layout();
    FitAroundControls(this);
}
