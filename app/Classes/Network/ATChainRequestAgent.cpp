// The registry of running chains.
#include "Classes/Network/ATChainRequestAgent.h"

ATChainRequestAgent& ATChainRequestAgent::sharedAgent() {
    static ATChainRequestAgent* agent = new ATChainRequestAgent(); // lives for the process
    return *agent;
}
