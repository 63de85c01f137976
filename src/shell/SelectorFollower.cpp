#include "shell/SelectorFollower.h"

namespace shell {

void SelectorFollower::FollowProtocol(uint8_t index) {
  protocol_.SetItemIndex(index);
  link_.ProcessMessages();
}

void SelectorFollower::FollowAddress(uint8_t address) {
  address_.SetValue(address);
  link_.ProcessMessages();
}

void SelectorFollower::FollowBaudRate(int itemIndex) {
  baudRate_.SetItemIndex(itemIndex);
  link_.ProcessMessages();
}

}  // namespace shell
