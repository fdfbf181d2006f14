// The device image of the main window's program, and the memory gauge that
// shows its length.
#include "app/main_frame.h"

#include <wx/gauge.h>

#include "programmer/device_image.h"

void MainFrame::BuildDeviceImage(std::vector<uint8_t>& buffer) const
{
    EncodeDeviceImage(GetProgram(), buffer);
}

void MainFrame::RefreshMemoryGauge()
{
    std::vector<uint8_t> image;
    BuildDeviceImage(image);
    // An empty program shows an empty gauge, although its image has a frame;
    // an image beyond the range simply fills the bar.
    const size_t length = m_triggers.empty() ? 0 : image.size();
    m_memoryGauge->SetValue(static_cast<int>(std::min<size_t>(length, m_memoryGauge->GetRange())));
}
