// The device image of the main window's program, and the memory gauge that
// shows its length.
#include "app/main_frame.h"

#include <algorithm>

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
    // An empty program shows an empty gauge, although its image has a frame.
    ShowMemoryUsage(m_triggers.empty() ? 0 : image.size());
}

void MainFrame::ShowMemoryUsage(size_t imageLength)
{
    m_memoryGauge->SetValue(
        static_cast<int>(std::min(imageLength, static_cast<size_t>(m_memoryGauge->GetRange()))));
}
