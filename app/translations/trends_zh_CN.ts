<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AlarmEventTexts</name>
    <message>
        <source>Appeared</source>
        <translation>出现</translation>
    </message>
    <message>
        <source>Cleared</source>
        <translation>消除</translation>
    </message>
    <message>
        <source>Mains state</source>
        <translation>市电状态</translation>
    </message>
    <message>
        <source>Generator state</source>
        <translation>发电状态</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>停机</translation>
    </message>
</context>
<context>
    <name>AlarmLog</name>
    <message>
        <source>Cannot rotate %1 to %2: %3</source>
        <translation>无法将 %1 轮换为 %2：%3</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>ExportFile</name>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 不是普通文件。</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>LinkStatistics</name>
    <message>
        <source>Polls %1 ✔ %2 ✘ │ Transactions %3 ✔ %4 ✘ │ Time-outs %5 │ Check %6 │ Length %7 │ %8</source>
        <translation>轮询 %1 ✔ %2 ✘ │ 通信 %3 ✔ %4 ✘ │ 超时 %5 │ 校验 %6 │ 长度 %7 │ %8</translation>
    </message>
    <message>
        <source>Good polls</source>
        <translation>成功轮询</translation>
    </message>
    <message>
        <source>Failed polls</source>
        <translation>失败轮询</translation>
    </message>
    <message>
        <source>Good transactions</source>
        <translation>成功通信</translation>
    </message>
    <message>
        <source>Failed transactions</source>
        <translation>失败通信</translation>
    </message>
    <message>
        <source>Time-outs</source>
        <translation>超时</translation>
    </message>
    <message>
        <source>Check-byte errors</source>
        <translation>校验码错误</translation>
    </message>
    <message>
        <source>Wrong lengths</source>
        <translation>长度错误</translation>
    </message>
    <message>
        <source>Exception replies</source>
        <translation>异常应答</translation>
    </message>
    <message>
        <source>Replies to other requests</source>
        <translation>答非所问的应答</translation>
    </message>
    <message>
        <source>Not sent (port closed)</source>
        <translation>未发送（串口已关闭）</translation>
    </message>
    <message>
        <source>Bytes thrown away</source>
        <translation>丢弃的字节</translation>
    </message>
    <message>
        <source>Last round trip</source>
        <translation>最近往返时间</translation>
    </message>
    <message>
        <source>Average round trip</source>
        <translation>平均往返时间</translation>
    </message>
    <message>
        <source>No port opened yet</source>
        <translation>尚未打开串口</translation>
    </message>
    <message>
        <source>Since %1 was opened at %2</source>
        <translation>自 %2 打开 %1 以来</translation>
    </message>
    <message>
        <source>Since the window opened</source>
        <translation>自窗口打开以来</translation>
    </message>
    <message>
        <source>Link statistics of %1:</source>
        <translation>%1 的通信统计：</translation>
    </message>
    <message>
        <source>Link statistics of %1 (%2):</source>
        <translation>%1（%2）的通信统计：</translation>
    </message>
</context>
<context>
    <name>PollRecordTexts</name>
    <message>
        <source>module %1 on %2</source>
        <translation>%2 上的模块 %1</translation>
    </message>
    <message>
        <source>no answer from %1 to the probe (register 151)</source>
        <translation>%1 对探测（寄存器 151）无应答</translation>
    </message>
    <message>
        <source>no valid reply from %1 to the caption read (registers 104..132)</source>
        <translation>%1 对标题读取（寄存器 104..132）无有效应答</translation>
    </message>
    <message>
        <source>no valid reply from %1 to the register read or the bit read</source>
        <translation>%1 对寄存器读取和位读取均无有效应答</translation>
    </message>
    <message>
        <source>no valid reply from %1 to the register read (registers 0..51)</source>
        <translation>%1 对寄存器读取（寄存器 0..51）无有效应答</translation>
    </message>
    <message>
        <source>no valid reply from %1 to the bit read (bits 0..79)</source>
        <translation>%1 对位读取（位 0..79）无有效应答</translation>
    </message>
</context>
<context>
    <name>TrafficDecoder</name>
    <message>
        <source>illegal function</source>
        <translation>非法功能</translation>
    </message>
    <message>
        <source>illegal data address</source>
        <translation>非法数据地址</translation>
    </message>
    <message>
        <source>illegal data value</source>
        <translation>非法数据值</translation>
    </message>
    <message>
        <source>server device failure</source>
        <translation>从站设备故障</translation>
    </message>
    <message>
        <source>acknowledge</source>
        <translation>已确认</translation>
    </message>
    <message>
        <source>server device busy</source>
        <translation>从站设备忙</translation>
    </message>
    <message>
        <source>memory parity error</source>
        <translation>存储奇偶校验错误</translation>
    </message>
    <message>
        <source>gateway path unavailable</source>
        <translation>网关路径不可用</translation>
    </message>
    <message>
        <source>gateway target device failed to respond</source>
        <translation>网关目标设备无响应</translation>
    </message>
    <message>
        <source>unknown exception</source>
        <translation>未知异常</translation>
    </message>
    <message>
        <source>%1 bytes, not a request frame</source>
        <translation>%1 字节，不是请求帧</translation>
    </message>
    <message>
        <source>read coils %1–%2 (%3)</source>
        <translation>读线圈 %1–%2（%3）</translation>
    </message>
    <message>
        <source>read inputs %1–%2 (%3)</source>
        <translation>读输入 %1–%2（%3）</translation>
    </message>
    <message>
        <source>read holding registers %1–%2 (%3)</source>
        <translation>读保持寄存器 %1–%2（%3）</translation>
    </message>
    <message>
        <source>read input registers %1–%2 (%3)</source>
        <translation>读输入寄存器 %1–%2（%3）</translation>
    </message>
    <message>
        <source>write coil %1, value %2</source>
        <translation>写线圈 %1，值 %2</translation>
    </message>
    <message>
        <source>write register %1 = %2</source>
        <translation>写寄存器 %1 = %2</translation>
    </message>
    <message>
        <source>function %1</source>
        <translation>功能码 %1</translation>
    </message>
    <message>
        <source>slave %1</source>
        <translation>从站 %1</translation>
    </message>
    <message>
        <source>wrong check bytes (%1 expected)</source>
        <translation>校验码错误（应为 %1）</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>无</translation>
    </message>
    <message>
        <source>exception %1, %2</source>
        <translation>异常 %1，%2</translation>
    </message>
    <message>
        <source>%1 more bytes after it</source>
        <translation>其后另有 %1 字节</translation>
    </message>
    <message>
        <source>%1 of %2 bytes</source>
        <translation>%2 字节中只收到 %1 字节</translation>
    </message>
    <message>
        <source>%1 bytes, %2 expected</source>
        <translation>收到 %1 字节，应为 %2 字节</translation>
    </message>
    <message>
        <source>a reply to another request (slave %1, function %2)</source>
        <translation>其他请求的应答（从站 %1，功能码 %2）</translation>
    </message>
    <message>
        <source>byte count %1 for %2 data bytes</source>
        <translation>字节数 %1，数据却有 %2 字节</translation>
    </message>
    <message>
        <source>1 bit</source>
        <translation>1 位</translation>
    </message>
    <message>
        <source>%1 bits</source>
        <translation>%1 位</translation>
    </message>
    <message>
        <source>none set</source>
        <translation>无置位</translation>
    </message>
    <message>
        <source>set: %1</source>
        <translation>置位：%1</translation>
    </message>
    <message>
        <source>1 register</source>
        <translation>1 个寄存器</translation>
    </message>
    <message>
        <source>%1 registers</source>
        <translation>%1 个寄存器</translation>
    </message>
    <message>
        <source>the echo of %1 = %2, not %3 = %4</source>
        <translation>回送为 %1 = %2，而非 %3 = %4</translation>
    </message>
    <message>
        <source>echo: coil %1, value %2</source>
        <translation>回送：线圈 %1，值 %2</translation>
    </message>
    <message>
        <source>echo: register %1 = %2</source>
        <translation>回送：寄存器 %1 = %2</translation>
    </message>
    <message>
        <source>check OK</source>
        <translation>校验正确</translation>
    </message>
</context>
<context>
    <name>TrendGroups</name>
    <message>
        <source>Voltage</source>
        <translation>电压</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>电流</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>功率</translation>
    </message>
    <message>
        <source>Power factor</source>
        <translation>功率因数</translation>
    </message>
    <message>
        <source>Engine temperature</source>
        <translation>水温</translation>
    </message>
    <message>
        <source>Oil pressure</source>
        <translation>油压</translation>
    </message>
    <message>
        <source>Fuel level</source>
        <translation>燃油位</translation>
    </message>
    <message>
        <source>Engine speed</source>
        <translation>转速</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>电池</translation>
    </message>
    <message>
        <source>Number of starts</source>
        <translation>起动次数</translation>
    </message>
    <message>
        <source>Generator energy</source>
        <translation>发电机电能</translation>
    </message>
</context>
<context>
    <name>TrendMessages</name>
    <message>
        <source>Record</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>The recording could not start.

%1</source>
        <translation>无法开始记录。

%1</translation>
    </message>
    <message>
        <source>The recording has stopped: %1

The rows written before are kept.</source>
        <translation>记录已停止：%1

已写入的行均已保留。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>The file was not saved.

%1</source>
        <translation>文件未保存。

%1</translation>
    </message>
</context>
<context>
    <name>qdx::AlarmHistoryWindow</name>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>条目</translation>
    </message>
    <message>
        <source>Alarm history</source>
        <translation>报警历史</translation>
    </message>
    <message>
        <source>All lists</source>
        <translation>全部列表</translation>
    </message>
    <message>
        <source>Filter by text</source>
        <translation>按文字筛选</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>导出 CSV…</translation>
    </message>
    <message>
        <source>Write the rows shown to a CSV file</source>
        <translation>将显示的行写入 CSV 文件</translation>
    </message>
    <message>
        <source>Also kept in %1</source>
        <translation>同时保存在 %1</translation>
    </message>
    <message>
        <source>List:</source>
        <translation>列表：</translation>
    </message>
</context>
<context>
    <name>qdx::LinkTap</name>
    <message>
        <source>%1 opened, 9600 baud, 8 data bits, no parity, 2 stop bits</source>
        <translation>%1 已打开，9600 波特，8 数据位，无校验，2 停止位</translation>
    </message>
    <message>
        <source>1 byte nobody asked for, thrown away</source>
        <translation>1 个未请求的字节，已丢弃</translation>
    </message>
    <message>
        <source>%1 bytes nobody asked for, thrown away</source>
        <translation>%1 个未请求的字节，已丢弃</translation>
    </message>
    <message>
        <source>not sent: the port is closed</source>
        <translation>未发送：串口已关闭</translation>
    </message>
    <message>
        <source>time-out: no reply within %1 s</source>
        <translation>超时：%1 秒内无应答</translation>
    </message>
    <message>
        <source>time-out: %1 of %2 bytes within %3 s</source>
        <translation>超时：%3 秒内只收到 %2 字节中的 %1 字节</translation>
    </message>
</context>
<context>
    <name>qdx::PollRecording</name>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>无法创建 %1：%2</translation>
    </message>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>qdx::SupervisionTools</name>
    <message>
        <source> Trend </source>
        <translation> 趋势 </translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Record polls…</source>
        <translation>记录轮询(&amp;R)…</translation>
    </message>
    <message>
        <source>&amp;Trend</source>
        <translation>趋势(&amp;T)</translation>
    </message>
    <message>
        <source>Alarm &amp;history…</source>
        <translation>报警历史(&amp;H)…</translation>
    </message>
    <message>
        <source>Traffic &amp;log…</source>
        <translation>通信日志(&amp;L)…</translation>
    </message>
    <message>
        <source>Alarm history: %1</source>
        <translation>报警历史：%1</translation>
    </message>
    <message>
        <source>Record polls to</source>
        <translation>记录轮询到</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV 文件 (*.csv);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Recorded 1 poll to %1</source>
        <translation>已将 1 次轮询记录到 %1</translation>
    </message>
    <message>
        <source>Recorded %1 polls to %2</source>
        <translation>已将 %1 次轮询记录到 %2</translation>
    </message>
    <message>
        <source>Stop &amp;recording</source>
        <translation>停止记录(&amp;R)</translation>
    </message>
    <message>
        <source>● Recording %1: 1 row</source>
        <translation>● 正在记录 %1：1 行</translation>
    </message>
    <message>
        <source>● Recording %1: %2 rows</source>
        <translation>● 正在记录 %1：%2 行</translation>
    </message>
    <message>
        <source>Export the alarm history to</source>
        <translation>报警历史导出到</translation>
    </message>
    <message>
        <source>Save the traffic log to</source>
        <translation>通信日志保存到</translation>
    </message>
    <message>
        <source>Text files (*.txt *.log);;All files (*)</source>
        <translation>文本文件 (*.txt *.log);;所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>qdx::TrafficWindow</name>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Dir.</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>字节</translation>
    </message>
    <message>
        <source>What they say</source>
        <translation>含义</translation>
    </message>
    <message>
        <source>Traffic log</source>
        <translation>通信日志</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Stop adding lines; the line goes on</source>
        <translation>停止添加行；通信照常进行</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copy the selected lines, or all lines when none is selected</source>
        <translation>复制所选的行；未选择时复制全部</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>保存…</translation>
    </message>
</context>
<context>
    <name>qdx::TrendPage</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 分钟</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 小时</translation>
    </message>
    <message>
        <source>Show the last:</source>
        <translation>显示最近：</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>实时</translation>
    </message>
    <message>
        <source>Follow the newest polls</source>
        <translation>跟随最新的轮询</translation>
    </message>
    <message>
        <source>Keep:</source>
        <translation>保留：</translation>
    </message>
    <message>
        <source>How long the trend keeps the polls (at one poll a second)</source>
        <translation>趋势保留轮询的时长（按每秒一次轮询）</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 小时</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 小时</translation>
    </message>
    <message>
        <source>Move the mouse over the plots to read the values. Wheel: zoom the time; drag: move it; with Ctrl: the value axis; double click: back to the newest polls.</source>
        <translation>将鼠标移到曲线上读取数值。滚轮：缩放时间；拖动：移动时间；按住 Ctrl：作用于数值轴；双击：回到最新的轮询。</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>停止记录</translation>
    </message>
    <message>
        <source>Record…</source>
        <translation>记录…</translation>
    </message>
    <message>
        <source>Stop writing the polls to the file</source>
        <translation>停止将轮询写入文件</translation>
    </message>
    <message>
        <source>Write every poll to a CSV file as it comes</source>
        <translation>将每次轮询即时写入 CSV 文件</translation>
    </message>
</context>
</TS>