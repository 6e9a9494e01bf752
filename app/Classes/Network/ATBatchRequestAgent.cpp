// The registry of running batches.
#include "Classes/Network/ATBatchRequestAgent.h"

ATBatchRequestAgent& ATBatchRequestAgent::sharedAgent() {
    static ATBatchRequestAgent* agent = new ATBatchRequestAgent(); // lives for the process
    return *agent;
}
